#include "LocalDays.h"
#include "LocalTimeZone.h"
#include "ZonedDay.h"

#include <QDateTime>
#include <QTimeZone>

namespace Platform {

LocalDays::LocalDays()
    : m_local(LocalTimeZone::current())
{
}

QDate LocalDays::dayOf(qint64 msecs, const QString& zone)
{
    return calendarOf(zone).dayOf(msecs);
}

LocalDays::Calendar& LocalDays::calendarOf(const QString& zone)
{
    auto found = m_calendars.find(zone);
    if (found == m_calendars.end()) {
        // A zone this system does not know tells days as the local zone does, as ZonedDay says.
        found = m_calendars.insert(zone, Calendar(ZonedDay::named(zone).value_or(m_local)));
    }
    return *found;
}

LocalDays::Calendar::Calendar(QTimeZone zone)
    : m_zone(std::move(zone))
{
}

QDate LocalDays::Calendar::dayOf(qint64 msecs)
{
    if (auto after = m_byStart.upper_bound(msecs); after != m_byStart.begin()) {
        const auto& [start, window] = *std::prev(after);
        if (msecs < window.end)
            return window.day;
    }
    const QDate day = QDateTime::fromMSecsSinceEpoch(msecs, m_zone).date();
    const auto [start, end] = boundsOf(day);
    // A day the zone skipped, or one whose bounds do not hold the instant, is not kept.
    if (start <= msecs && msecs < end)
        m_byStart.insert_or_assign(start, Window{end, day});
    return day;
}

std::pair<qint64, qint64> LocalDays::Calendar::boundsOf(const QDate& day)
{
    const auto known = m_bounds.constFind(day.toJulianDay());
    if (known != m_bounds.cend())
        return *known;
    QDateTime next = day.addDays(1).startOfDay(m_zone);
    if (!next.isValid())
        next = day.addDays(2).startOfDay(m_zone); // the next day was skipped whole
    const std::pair<qint64, qint64> bounds{day.startOfDay(m_zone).toMSecsSinceEpoch(), next.toMSecsSinceEpoch()};
    m_bounds.insert(day.toJulianDay(), bounds);
    return bounds;
}

} // namespace Platform
