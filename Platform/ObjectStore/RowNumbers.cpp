#include "RowNumbers.h"

#include "Sqlite.h"

#include <QStringList>

namespace Platform::RowNumbers {

namespace {

const QString lastTransactionKey = QStringLiteral("lastTransaction");
const QString lastOutboxRowKey = QStringLiteral("lastOutboxRow");

QString kept(const QString& key)
{
    return QStringLiteral("IFNULL((SELECT CAST(Z_VALUE AS INTEGER) FROM Z_METADATA WHERE Z_KEY = '%1'), 0)").arg(key);
}

QString largestOf(const QString& table, const QString& column)
{
    return QStringLiteral("IFNULL((SELECT MAX(%2) FROM %1), 0)").arg(table, column);
}

void keep(SqliteDatabase& db, const QString& key, const QString& next)
{
    db.exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('%1', (SELECT %2 - 1))").arg(key, next));
}

void makeWithoutCounter(SqliteDatabase& db, const QString& table, const QString& columns, const QString& key)
{
    SqliteStatement counted(db,
                            QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"
                                           " AND sql LIKE '%AUTOINCREMENT%'"));
    counted.bind(1, table);
    if (!counted.step())
        return;
    counted.reset();
    SqliteStatement counter(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
    counter.bind(1, table);
    const qint64 last = counter.step() ? counter.columnInt(0) : 0;
    counter.reset();
    SqliteStatement write(db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES (?, ?)"));
    write.bindAll({key, QString::number(last)});
    write.step();
    const QString rebuilt = table + QStringLiteral("_REBUILT");
    db.exec(QStringLiteral("CREATE TABLE %1 %2").arg(rebuilt, columns));
    QStringList names;
    SqliteStatement column(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    column.bind(1, rebuilt);
    while (column.step())
        names.append(column.columnText(0));
    column.reset();
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3; DROP TABLE %3; ALTER TABLE %1 RENAME TO %3")
                .arg(rebuilt, names.join(QLatin1Char(',')), table));
}

} // namespace

QString nextTransaction()
{
    return QStringLiteral("MAX(%1, %2) + 1")
        .arg(largestOf(QStringLiteral("Z_TRANSACTION"), QStringLiteral("Z_PK")), kept(lastTransactionKey));
}

QString nextOutboxRow()
{
    // The outbox is emptied by every export; the marks of the exports keep its last numbers.
    return QStringLiteral("MAX(%1, %2, %3) + 1")
        .arg(largestOf(QStringLiteral("Z_MIRROR_OUTBOX"), QStringLiteral("Z_SEQ")),
             largestOf(QStringLiteral("Z_MIRROR_EXPORTED"), QStringLiteral("Z_SEQ")), kept(lastOutboxRowKey));
}

void keepLastTransaction(SqliteDatabase& db)
{
    keep(db, lastTransactionKey, nextTransaction());
}

void keepLastOutboxRow(SqliteDatabase& db)
{
    keep(db, lastOutboxRowKey, nextOutboxRow());
}

void dropCounters(SqliteDatabase& db, const QString& transactionColumns, const QString& outboxColumns)
{
    makeWithoutCounter(db, QStringLiteral("Z_TRANSACTION"), transactionColumns, lastTransactionKey);
    makeWithoutCounter(db, QStringLiteral("Z_MIRROR_OUTBOX"), outboxColumns, lastOutboxRowKey);
}

} // namespace Platform::RowNumbers
