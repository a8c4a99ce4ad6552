#include "LocalTimeZone.h"

#include <QMutex>

namespace Platform {

namespace {

// Never destroyed: the store's threads may still read the zone while the program ends.
struct Kept
{
    QMutex mutex;
    QTimeZone zone = QTimeZone::systemTimeZone();
};

Kept& kept()
{
    static Kept* const kept = new Kept;
    return *kept;
}

qint64 offsetMSecs(const QTimeZone& zone, qint64 msecsSinceEpoch)
{
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC))) * 1000;
}

} // namespace

QTimeZone LocalTimeZone::current()
{
    Kept& current = kept();
    QMutexLocker lock(&current.mutex);
    return current.zone;
}

void LocalTimeZone::reload()
{
    QTimeZone zone = QTimeZone::systemTimeZone();
    Kept& current = kept();
    QMutexLocker lock(&current.mutex);
    current.zone.swap(zone);
}

QDateTime LocalTimeZone::of(const QDateTime& date)
{
    return date.toTimeZone(current());
}

QDateTime LocalTimeZone::at(QDate date, QTime time, bool preferDaylight)
{
    return at(current(), date, time, preferDaylight);
}

QDateTime LocalTimeZone::at(const QTimeZone& zone, QDate date, QTime time, bool preferDaylight)
{
    const qint64 wall = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offsets before and after a change near the wall time; equal away from one.
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    const qint64 before = offsetMSecs(zone, wall - day);
    const qint64 after = offsetMSecs(zone, wall + day);
    const auto names = [&](qint64 offset) { return offsetMSecs(zone, wall - offset) == offset; };
    const bool byBefore = names(before);
    const bool byAfter = after != before && names(after);
    qint64 instant = 0;
    if (byBefore && byAfter) {
        const bool beforeIsDaylight = zone.isDaylightTime(QDateTime::fromMSecsSinceEpoch(wall - before, Qt::UTC));
        instant = wall - (beforeIsDaylight == preferDaylight ? before : after);
    } else if (byBefore || byAfter) {
        instant = wall - (byBefore ? before : after);
    } else {
        // Skipped by the change: read with the offset from before it.
        instant = wall - before;
    }
    return QDateTime::fromMSecsSinceEpoch(instant, zone);
}

} // namespace Platform
