/*
 * Converts between moments and calendar days in a to-do's zone, passing an empty zone name on when
 * it has none; moments it computes are returned in local time.
 */
#include "TodoDay.h"

#include "LocalTimeZone.h"
#include "ZonedDay.h"

namespace TodoDay {

QString plannedZone()
{
    return QString::fromUtf8(Platform::LocalTimeZone::current().id());
}

QTimeZone zoneOf(const TodoModel& todo)
{
    return Platform::ZonedDay::zone(todo.timeZoneOrEmpty());
}

QDate of(const std::optional<QDateTime>& date, const std::optional<QString>& zone)
{
    return date ? Platform::ZonedDay::of(*date, zone.value_or(QString())) : QDate();
}

QDate of(const TodoModel& todo)
{
    return of(todo.date, todo.timeZone);
}

QDate chosen(const std::optional<QDateTime>& date)
{
    return of(date, std::nullopt);
}

QDateTime startOf(QDate day, const std::optional<QString>& zone)
{
    return Platform::ZonedDay::startOf(day, zone.value_or(QString())).toTimeZone(Platform::LocalTimeZone::current());
}

std::optional<QDateTime> chosenFor(const std::optional<QDateTime>& date, const std::optional<QString>& zone)
{
    if (!date || !zone || *zone == plannedZone())
        return date;
    // In a Berlin summer, 5 May 18:00 is already 6 May in Tokyo, so a Tokyo to-do gets the start
    // of 5 May there instead.
    return startOf(chosen(date), zone);
}

QDateTime daysLater(const QDateTime& date, const std::optional<QString>& zone, qint64 days)
{
    // Days are added in the to-do's zone, so 09:00 stays 09:00 there across a daylight saving
    // change.
    return date.toTimeZone(Platform::ZonedDay::zone(zone.value_or(QString())))
        .addDays(days)
        .toTimeZone(Platform::LocalTimeZone::current());
}

} // namespace TodoDay
