#pragma once

#include <QDate>
#include <QHash>
#include <QTimeZone>
#include <map>
#include <utility>

namespace Platform {

// The local days of stored instants, in the system's time zone as LocalTimeZone holds it
// when this is made. Each day's bounds are found once and compared as numbers after that:
// telling the local time of every row apart costs a look at the zone's rules each time.
class LocalDays
{
public:
    LocalDays();

    // The local day the instant (milliseconds since the epoch) falls in.
    QDate dayOf(qint64 msecs);
    // The day's instants: from its first one up to, not including, the next day's first one.
    std::pair<qint64, qint64> boundsOf(const QDate& day);

private:
    struct Window
    {
        qint64 end = 0;
        QDate day;
    };
    QTimeZone m_zone;
    std::map<qint64, Window> m_byStart;
    QHash<qint64, std::pair<qint64, qint64>> m_bounds; // by the day's Julian day number
};

} // namespace Platform
