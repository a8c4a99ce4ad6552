#include "ZonedDay.h"
#include "LocalTimeZone.h"

#include <QHash>
#include <QMutex>

namespace Platform {

namespace {

// Never destroyed: the store's threads may still read zones while the program ends.
struct Known
{
    QMutex mutex;
    QHash<QString, QTimeZone> zones;
};

Known& known()
{
    static Known* const known = new Known;
    return *known;
}

// The widest offsets from UTC a zone has had: UTC+14 and UTC-12, with room for local mean
// times of before the zones.
constexpr qint64 widestOffset = 15 * 60 * 60 * 1000;

} // namespace

QTimeZone ZonedDay::zone(const QString& name)
{
    return named(name).value_or(LocalTimeZone::current());
}

std::optional<QTimeZone> ZonedDay::named(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    Known& zones = known();
    QTimeZone zone;
    bool found = false;
    {
        QMutexLocker lock(&zones.mutex);
        if (const auto at = zones.zones.constFind(name); at != zones.zones.cend()) {
            zone = *at;
            found = true;
        }
    }
    if (!found) {
        zone = QTimeZone(name.toUtf8());
        QMutexLocker lock(&zones.mutex);
        zones.zones.insert(name, zone);
    }
    return zone.isValid() ? std::optional(zone) : std::nullopt;
}

QDate ZonedDay::of(const QDateTime& instant, const QString& zone)
{
    return instant.toTimeZone(ZonedDay::zone(zone)).date();
}

QDate ZonedDay::of(qint64 msecsSinceEpoch, const QString& zone)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, ZonedDay::zone(zone)).date();
}

QDateTime ZonedDay::startOf(QDate day, const QString& zone)
{
    return day.startOfDay(ZonedDay::zone(zone));
}

std::pair<qint64, qint64> ZonedDay::reach(QDate first, QDate end)
{
    return {QDateTime(first, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() - widestOffset,
            QDateTime(end, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() + widestOffset};
}

} // namespace Platform
