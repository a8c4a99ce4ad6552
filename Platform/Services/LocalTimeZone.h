#pragma once

#include "PlatformServicesExport.h"

#include <QDateTime>
#include <QTimeZone>

namespace Platform {

// The system's time zone, read once and kept: Qt's own local-time conversions ask the
// C library, which rereads the zone file at each one when TZ is unset. Reloaded when
// the app becomes active, so a zone changed meanwhile takes over from then on.
// Readable from any thread.
class PLATFORM_SERVICES_EXPORT LocalTimeZone
{
public:
    LocalTimeZone() = delete;

    static QTimeZone current();
    static void reload();

    // The instant in local time.
    static QDateTime of(const QDateTime& date);
    // The instant that a local wall-clock time names, as Qt's local time finds it: a time
    // that a clock change skips moves on by the skipped span; of a time shown twice, the
    // one before the change when its daylight saving is the preferred one, else the one after.
    static QDateTime at(QDate date, QTime time, bool preferDaylight);
    // The same in another zone.
    static QDateTime at(const QTimeZone& zone, QDate date, QTime time, bool preferDaylight);
};

} // namespace Platform
