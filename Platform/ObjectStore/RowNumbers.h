#pragma once

#include <QString>

namespace Platform {

class SqliteDatabase;

// The numbers of the history's transactions (what history tokens hold) and of the outbox's
// rows (what the change log's lines carry): each larger than any given before, also once the
// rows that held the largest are deleted. SQLite's AUTOINCREMENT would keep that promise by
// writing its counter's page at every save; here the largest number of deleted rows is
// written down only when rows are deleted, which is rare beside saves.
namespace RowNumbers {

// SQL giving the number of the next transaction, or of the next outbox row.
QString nextTransaction();
QString nextOutboxRow();

// Before transactions are deleted from the history.
void keepLastTransaction(SqliteDatabase& db);
// Before the marks of what went out are deleted; the outbox's rows they name are gone.
void keepLastOutboxRow(SqliteDatabase& db);

// Tables made with AUTOINCREMENT are made again without it, their rows and the counters'
// numbers kept; the columns are the tables' as they are made now.
void dropCounters(SqliteDatabase& db, const QString& transactionColumns, const QString& outboxColumns);

} // namespace RowNumbers

} // namespace Platform
