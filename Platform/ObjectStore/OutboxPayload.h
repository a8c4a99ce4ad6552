#pragma once

#include <QByteArray>
#include <QString>

namespace Platform {

class SqliteDatabase;
class SqliteStatement;

// The outbox's form of a save's change records, kept until the store's log takes them. A save
// of many rows writes kilobytes of records that differ little: kept compressed, they take
// a fraction of the pages that the outbox takes from the free list and gives back to it at
// each export. Short records stay text, as every outbox row was before.
namespace OutboxPayload {

void append(SqliteDatabase& db, const QByteArray& records, const QString& zone);
// The records of the payload at column of row; throws when compressed bytes are damaged.
QByteArray records(const SqliteStatement& row, int column);

} // namespace OutboxPayload

} // namespace Platform
