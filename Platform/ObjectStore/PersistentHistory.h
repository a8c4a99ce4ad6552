#pragma once

#include "ManagedObjectID.h"
#include "ObjectStoreExport.h"
#include "Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

namespace Platform {

// A point in a store's persistent history: the store's identifier and a transaction number.
class PLATFORM_OBJECTSTORE_EXPORT PersistentHistoryToken
{
public:
    PersistentHistoryToken(QString storeIdentifier, qint64 transactionNumber);

    QString storeIdentifier() const { return m_storeIdentifier; }
    qint64 transactionNumber() const { return m_transactionNumber; }

    // An opaque, self-checking byte form; fromBytes returns none for bytes it did not make.
    QByteArray toBytes() const;
    static std::optional<PersistentHistoryToken> fromBytes(const QByteArray& bytes);

    friend bool operator==(const PersistentHistoryToken&, const PersistentHistoryToken&) = default;

private:
    QString m_storeIdentifier;
    qint64 m_transactionNumber;
};

enum class PersistentHistoryChangeType { Insert, Update, Delete };

struct PersistentHistoryChange
{
    qint64 changeID = 0;
    ManagedObjectID changedObjectID;
    PersistentHistoryChangeType changeType = PersistentHistoryChangeType::Insert;
    QStringList updatedProperties; // for updates: the attributes written
};

// One save (or one cloud import) as recorded in the store's persistent history.
struct PersistentHistoryTransaction
{
    qint64 transactionNumber = 0;
    QString author; // empty when the writing context had none
    QDateTime timestamp;
    QString storeIdentifier;
    QList<PersistentHistoryChange> changes;

    PersistentHistoryToken token() const { return {storeIdentifier, transactionNumber}; }
};

// A request run with ManagedObjectContext::execute.
// fetchHistory: the transactions after the token (all when none; also all when the token
// belongs to another store), oldest first, filtered by the predicate over the transaction
// keys "author" (text), "timestamp" (date) and "transactionNumber" (integer).
// deleteHistory: removes the transactions up to and including the token's.
class PLATFORM_OBJECTSTORE_EXPORT PersistentHistoryChangeRequest
{
public:
    enum class Action { Fetch, Delete };

    static PersistentHistoryChangeRequest fetchHistory(std::optional<PersistentHistoryToken> after);
    static PersistentHistoryChangeRequest deleteHistory(PersistentHistoryToken before);

    Action action() const { return m_action; }
    std::optional<PersistentHistoryToken> token() const { return m_token; }
    std::optional<Predicate> predicate() const { return m_predicate; }
    void setPredicate(std::optional<Predicate> predicate) { m_predicate = std::move(predicate); }

private:
    PersistentHistoryChangeRequest(Action action, std::optional<PersistentHistoryToken> token);

    Action m_action;
    std::optional<PersistentHistoryToken> m_token;
    std::optional<Predicate> m_predicate;
};

struct PersistentHistoryResult
{
    QList<PersistentHistoryTransaction> transactions; // empty for a delete
};

} // namespace Platform
