#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QTimeZone>
#include <map>
#include <utility>

namespace Platform {

// The days of stored instants, each told in a named zone or, for none, in the system's time
// zone as LocalTimeZone holds it when this is made (see ZonedDay). Each day's bounds are found
// once and compared as numbers after that: telling the day of every row apart costs a look at
// the zone's rules each time.
class LocalDays
{
public:
    LocalDays();

    // The local day the instant (milliseconds since the epoch) falls in.
    QDate dayOf(qint64 msecs) { return dayOf(msecs, QString()); }
    // The day in the named zone; in the local one for none or a name this system does not know.
    QDate dayOf(qint64 msecs, const QString& zone);
    // The local day's instants: from its first one up to, not including, the next day's first one.
    std::pair<qint64, qint64> boundsOf(const QDate& day) { return calendarOf(QString()).boundsOf(day); }

private:
    class Calendar
    {
    public:
        explicit Calendar(QTimeZone zone);
        QDate dayOf(qint64 msecs);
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
    Calendar& calendarOf(const QString& zone);

    QTimeZone m_local;
    QHash<QString, Calendar> m_calendars;
};

} // namespace Platform
