/*
 * Keeps a count of used days and a list of the latest ones as JSON in a single Z_METADATA row.
 * note reads the row, adds a day if needed and writes the whole row back, while count and dayAgo
 * only read. A store without the row counts as zero days.
 */
#include "UseDays.h"
#include "Sqlite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace Platform::UseDays {

namespace {

// As many days as any rule looks back over.
constexpr qsizetype daysKept = 64;

struct Counted
{
    qint64 count = 0;
    // The last days counted, oldest first: each as its UTC day and the moment it was counted.
    QJsonArray days;
};

Counted read(SqliteDatabase& db)
{
    SqliteStatement value(db, QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'useDays'"));
    if (!value.step())
        return {};
    const QJsonObject json = QJsonDocument::fromJson(value.columnBlob(0)).object();
    return {json.value(QLatin1String("count")).toInteger(), json.value(QLatin1String("days")).toArray()};
}

} // namespace

qint64 note(SqliteDatabase& db, const QDateTime& now)
{
    Counted counted = read(db);
    const qint64 day = now.toUTC().date().toJulianDay();
    // Only the last day is compared, so a clock going from day 101 back to day 100 counts day 100
    // again.
    if (!counted.days.isEmpty() && counted.days.last().toArray().at(0).toInteger() == day)
        return counted.count;
    ++counted.count;
    counted.days.append(QJsonArray{day, now.toMSecsSinceEpoch()});
    // Only the list is cut; count goes on growing past 64.
    while (counted.days.size() > daysKept)
        counted.days.removeFirst();
    SqliteStatement write(db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('useDays', ?)"));
    write.bind(1,
               QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("count"), counted.count},
                                                           {QStringLiteral("days"), counted.days}})
                                     .toJson(QJsonDocument::Compact)));
    write.step();
    return counted.count;
}

qint64 count(SqliteDatabase& db)
{
    return read(db).count;
}

std::optional<QDateTime> dayAgo(SqliteDatabase& db, int days)
{
    const Counted counted = read(db);
    // With 5 days listed, 0 gives index 4, the latest, and 5 gives -1, so none.
    const qsizetype at = counted.days.size() - 1 - days;
    if (days < 0 || at < 0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(counted.days.at(at).toArray().at(1).toInteger(), QTimeZone::utc());
}

} // namespace Platform::UseDays
