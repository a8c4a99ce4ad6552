#pragma once

#include "PersistentHistory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace Platform {

class SqliteDatabase;

// The changes of one history transaction, kept in the transaction's own row: a save writes
// one row of history, not one a changed object with an index over them.
namespace HistoryChanges {

class Writer
{
public:
    // properties: the attributes an update wrote, joined by commas; empty for the rest.
    void add(const QString& entity, const QUuid& object, PersistentHistoryChangeType type, const QString& properties);
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The changes as written, numbered within their transaction. Bytes that end early or
// name no known type end the list there.
QList<PersistentHistoryChange> read(qint64 transactionNumber, QByteArrayView bytes);

// A store whose history kept a row a change gets them moved into their transactions.
void moveIntoTransactions(SqliteDatabase& db);

} // namespace HistoryChanges
} // namespace Platform
