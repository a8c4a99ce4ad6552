/*
 * Stores a save's change records as one outbox row and turns such a row's payload back into
 * records. The column's storage class is the only mark of the form: short records go in as text,
 * longer ones as a compressed blob, and reading uncompresses blobs alone.
 */
#include "OutboxPayload.h"

#include "ObjectStoreError.h"
#include "RowNumbers.h"
#include "Sqlite.h"

#include <QVariant>

namespace Platform::OutboxPayload {

namespace {

// Below this, compressing saves no page and costs the save its time.
constexpr qsizetype smallestCompressed = 512;
constexpr int fastestLevel = 1;

} // namespace

void append(SqliteDatabase& db, const QByteArray& records, const QString& zone)
{
    const auto insert = [](const QString& payload) {
        return QStringLiteral("INSERT INTO Z_MIRROR_OUTBOX (Z_SEQ, Z_PAYLOAD, Z_ZONE) VALUES (%1, %2, ?)")
            .arg(RowNumbers::nextOutboxRow(), payload);
    };
    // The cast makes SQLite store the bytes with the text class; as a blob they would be
    // uncompressed on reading.
    static const QString insertText = insert(QStringLiteral("CAST(? AS TEXT)"));
    static const QString insertCompressed = insert(QStringLiteral("?"));
    const bool compressed = records.size() >= smallestCompressed;
    SqliteStatement statement(db, compressed ? insertCompressed : insertText);
    statement.bindAll(
        {compressed ? qCompress(records, fastestLevel) : records, zone.isEmpty() ? QVariant() : QVariant(zone)});
    statement.step();
}

QByteArray records(const SqliteStatement& row, int column)
{
    if (row.storageClass(column) != SqliteStatement::StorageClass::Blob)
        return row.columnBlob(column);
    // qUncompress returns an empty array on failure, and no blob written here holds fewer than 512
    // bytes of records.
    QByteArray records = qUncompress(row.columnBlob(column));
    if (records.isEmpty())
        throw ObjectStoreError(ObjectStoreError::StoreDamaged,
                               QStringLiteral("Changes waiting for the change log are damaged"));
    return records;
}

} // namespace Platform::OutboxPayload
