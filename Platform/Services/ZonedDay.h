#pragma once

#include "PlatformServicesExport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <utility>

namespace Platform {

// The calendar day of an instant told in a named time zone (an IANA id), the same on every
// machine whatever its own zone; with no name, or one this system does not know, in the local
// zone as LocalTimeZone holds it. Readable from any thread.
class PLATFORM_SERVICES_EXPORT ZonedDay
{
public:
    ZonedDay() = delete;

    // The zone a day is told in; zones are read from the system's files once each.
    static QTimeZone zone(const QString& name);
    // The named zone, or none for no name or one this system does not know.
    static std::optional<QTimeZone> named(const QString& name);
    static QDate of(const QDateTime& instant, const QString& zone);
    static QDate of(qint64 msecsSinceEpoch, const QString& zone);
    // The first instant of the day in the zone: 00:00, or the end of a clock change that skips it.
    static QDateTime startOf(QDate day, const QString& zone);
    // The instants, in milliseconds since the epoch, from the first one up to, not including,
    // the last one, that a day from first up to, not including, end may hold in any zone:
    // what a read of those days selects before it tells each row's day.
    static std::pair<qint64, qint64> reach(QDate first, QDate end);
};

} // namespace Platform
