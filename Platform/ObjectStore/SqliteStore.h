#pragma once

#include "ChangeRecordWriter.h"
#include "FetchRequest.h"
#include "HybridClock.h"
#include "ManagedObjectModel.h"
#include "OrderedLists.h"
#include "PersistentHistory.h"
#include "SavedChanges.h"
#include "Sqlite.h"
#include "StampedRows.h"
#include "WaitedMutex.h"

#include <QDateTime>
#include <QMutex>
#include <QSet>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace Platform {

struct StoredRow
{
    QUuid id;
    QList<QVariant> values; // in the entity's attribute order
    qint64 version = 0;
    // Attributes whose stored value does not fit their type and reads as no value.
    QList<qsizetype> unreadable;
    // Where the row stood when read, for a save that writes over it.
    qint64 rowId = 0;
};

// What a context asks to write in one save.
struct WriteRequest
{
    struct Item
    {
        ObjectChange change;
        std::optional<qint64> expectedVersion; // set: fail when the row's version differs
        // Where the object's row stood when read; 0 when unknown. Written there without the
        // index of the ids, which a large table's cache does not hold, when the id still matches.
        qint64 rowId = 0;
        // Of a deleted object: its values as the caller read them, in the entity's attribute order.
        QList<QVariant> read;
    };
    QList<Item> items;
    std::optional<QString> author;
    QDateTime timestamp;
};

// One SQLite store file behind one connection, used under its mutex by every context of
// the coordinator, its cloud mirror and its monitor. Each entity is a table with the
// object's UUID (Z_ID), a version (Z_OPT), the stamp of its insert (Z_STAMP, Z_ORIGIN; see
// StampedRows) and one column per attribute.
class SqliteStore
{
public:
    // A read-only store opens a file its writer made, never changing it.
    enum class Access { readWrite, readOnly };

    SqliteStore(const QString& path, double timeoutSeconds, std::shared_ptr<const ManagedObjectModel> model,
                bool historyTracking, bool mirrored, Access access = Access::readWrite);
    // Closes the file; one it opened for writing and found whole is marked as closed cleanly
    // (see ClosedStoreMark), so that the next open need not read it through.
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    QString path() const { return m_path; }
    // Runs read with a connection of its own that only reads the store and waits for SQLite's
    // locks as the store's does: a long read through it keeps no save waiting for the store's
    // lock. Damage it meets counts as met by the store.
    void readApart(const std::function<void(SqliteDatabase&)>& read);
    QString identifier() const
    {
        QMutexLocker locker(&m_identifierMutex);
        return m_identifier;
    }
    bool isMirrored() const { return m_mirrored; }
    const ManagedObjectModel& model() const { return *m_model; }

    QList<StoredRow> fetch(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                           const QList<SortDescriptor>& sorts, int limit);
    // The rows that match, in the table's order, each lent to `each` as the statement standing
    // on it (the object's UUID, its version, then the attributes in order) for that call only:
    // no list of them all is made, and no column is read that `each` does not read. `each`
    // runs under the store's lock and must not use the store.
    void forEachRow(const EntityDescription& entity, const std::optional<Predicate>& predicate, int limit,
                    const std::function<void(const SqliteStatement&)>& each);
    // Writes the request in one transaction and returns what was written (updates and
    // deletes of rows already gone are left out). Throws ObjectStoreError.
    SavedChanges write(const WriteRequest& request);

    QList<PersistentHistoryTransaction> fetchHistory(const std::optional<PersistentHistoryToken>& after,
                                                     const std::optional<Predicate>& predicate);
    void deleteHistory(const PersistentHistoryToken& upTo);

    // A consistent copy, WAL content included, as one file (replaced when present).
    void snapshot(const QString& destinationPath);

    // Closes the connection, which folds the -wal file into the store; every later use throws.
    void close();

    // Changes other connections committed since the last call: the changes their history
    // names (with the objects' current values) and whether anything was committed at all.
    SavedChanges takeForeignChanges(bool* anyCommit);

    // For the cloud mirror, which works under the same lock.
    WaitedMutex& mutex() { return m_mutex; }
    SqliteDatabase& database() { return db(); }
    // Under the lock: the row, when present.
    std::optional<StoredRow> readRow(const EntityDescription& entity, const QUuid& id);
    // Under the lock, inside a transaction: takes what of another installation's change wins
    // (see StampedRows::merge); false when nothing does. Objects it displaces are added to displaced.
    bool mergeRemote(ObjectChange& change, const Stamp& stamp, const QHash<QString, Stamp>& carried,
                     QList<ObjectChange>* displaced, StampedRows::Listed* listed);
    // Under the lock, inside an import's transaction: what tells the object's list, kept by a
    // merge against a newer value whose list this store's newer key outweighs (see
    // StampedRows::Listed), written again as a save of this store's own that its log carries,
    // so that the side that sent the newer value, which cannot tell this one, takes it.
    // Returns the update written.
    ObjectChange restateList(const ManagedObjectID& id, const QDateTime& now);
    // Under the lock, inside a transaction: puts the lists back in order, 0 to n-1 (see
    // OrderedLists). Where the entity has keys, the places are numbered from them, as every
    // installation does for itself: added to numbered, with no stamp, no history and nothing
    // for the log; a key given to an object without one, or a place where the entity has no
    // keys, is a save of this store's own that its log carries with the zone its lists' days
    // are told in. Returns those updates.
    QList<ObjectChange> renumberLists(const OrderedLists::ListSet& lists, LocalDays& days, const QDateTime& now,
                                      QList<ObjectChange>* numbered);
    // Under the lock, inside a transaction: a new identity, for a store that is a copy of
    // another (see bindIdentity): from now on it writes a log of its own, first with all it
    // holds (see CloudMirror::exportChanges), and the other's log is a peer's.
    void takeNewIdentity();
    // Under the lock, inside a transaction: changes of other installations' logs, as they were
    // recorded, to go out in this store's log too (for peers that cannot read where they were).
    void forwardChanges(const QJsonArray& changes);
    // Under the lock, inside a transaction: one history transaction for the changes.
    void appendHistory(const std::optional<QString>& author, const QDateTime& timestamp,
                       const QList<ObjectChange>& changes);

    // Beside the store file while a replacement is being put in place; a leftover of a
    // replacement that was stopped is removed when the store opens.
    static inline const QString replacingSuffix = QStringLiteral(".replacing");
    // Makes the store file at path, a copy about to replace a store whose newest stamp is
    // liveClock, fit to be put in place: refuses (throws ObjectStoreError) a schema that is
    // not exactly the model's once missing parts are added, and gives the store a new
    // identifier, so that no peer takes its log for the one it already read. The next
    // mirrored open exports every object stamped past liveClock, so the restored state
    // reaches the peers and wins over everything written before it.
    static void prepareRestored(const QString& path, const ManagedObjectModel& model, qint64 liveClock);
    // The newest stamp the store has made or seen; takes the lock.
    qint64 clock();

    // The write-ahead log is folded into the store file once it holds this many pages. A
    // commit does it, under the lock, unless checkpoints are kept apart.
    static constexpr int checkpointPages = 1000;
    // While it lives, commits leave the folding to checkpointApart, so that the writes and
    // the sync of the store file it takes do not hold the lock.
    class CheckpointsApart
    {
    public:
        explicit CheckpointsApart(SqliteStore& store)
            : m_store(store)
        {
            m_store.m_checkpointsApart = true;
        }
        ~CheckpointsApart() { m_store.m_checkpointsApart = false; }
        CheckpointsApart(const CheckpointsApart&) = delete;
        CheckpointsApart& operator=(const CheckpointsApart&) = delete;

    private:
        SqliteStore& m_store;
    };
    // Outside the lock: once the write-ahead log holds checkpointPages, folds what of it no
    // reader needs into the store through a connection of its own, neither waiting for the
    // store's connection nor making it wait.
    void checkpointApart();

    static QString quoted(const QString& name);
    static void appendQuoted(QString& sql, const QString& name);
    // Creates what a store of the model holds and is missing, as opening a store does.
    static void createTables(SqliteDatabase& db, const ManagedObjectModel& model);
    // Every schema object and table column of the database, one text each, sorted.
    static QStringList schemaOf(SqliteDatabase& db);

private:
    SqliteDatabase& db();
    void createSchema();
    // The days of lists without a zone of their own follow the local zone: opened in another
    // zone than the last time, every list is put back in order, 0 to n-1, once.
    void orderListsOfNewZone();
    // Under the lock, or as the store goes: closes the connections, marking a file known whole
    // as closed cleanly.
    void closeFile();
    // Under the lock: the items, with what a move copies of its object as the caller read it set
    // to what was written since.
    QList<WriteRequest::Item> keepingImports(const QList<WriteRequest::Item>& items);
    // Under the lock: the clock, once it has seen every stamp the store held when it opened.
    HybridClock& stampClock();
    // A mirrored store belongs to the machine and the file it was first opened in: a copy
    // opened elsewhere (a data folder carried to another computer) takes an identity of its
    // own, so that the two never write one change log, and reads the original's as a peer's.
    void bindIdentity();
    void readSchema();
    StoredRow rowFrom(const EntityDescription& entity, const SqliteStatement& statement) const;
    // Steps through the matching rows, sorted by SQLite when `sorts` are given.
    void readRows(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                  const QList<SortDescriptor>& sorts, int limit,
                  const std::function<void(const SqliteStatement&)>& each);
    // The matching rows, noting where each lies.
    QList<StoredRow> readStoredRows(const EntityDescription& entity, const std::optional<Predicate>& predicate,
                                    const QList<SortDescriptor>& sorts, int limit);
    // In the order the sort descriptors ask, equal rows as read.
    static void sortRows(const EntityDescription& entity, const QList<SortDescriptor>& sorts, QList<StoredRow>& rows);
    // Puts the lists back in order, 0 to n-1. Where the entity has keys, the places follow
    // them, written as the store's own numbering: no stamp, no history, nothing for the log,
    // the objects' versions kept; added to numbered. A key given to an object that has none,
    // and a place where the entity has no keys, is written with stamp(), added to written and,
    // when mirrored, to outbox.
    void placeInOrder(const OrderedLists::ListSet& lists, LocalDays& days, const std::function<Stamp()>& stamp,
                      QList<ObjectChange>* written, QList<ObjectChange>* numbered, ChangeRecordWriter* outbox);
    // The same for the entity's lists, or its one list when given.
    void placeInOrder(const EntityDescription& entity, const std::optional<QVariant>& list, LocalDays& days,
                      const std::function<Stamp()>& stamp, QList<ObjectChange>* written, QList<ObjectChange>* numbered,
                      ChangeRecordWriter* outbox);
    // zone: for a renumbering of lists, the zone their days were told in. The writer's changes
    // are taken, none when it holds none.
    void appendOutbox(ChangeRecordWriter& changes, const QString& zone = {});
    // SQLite's report of each commit to the write-ahead log, and of each rollback.
    static int committed(void* store, sqlite3* db, const char* name, int pages);
    static void rolledBack(void* store);
    void exportRestoredState();

    const QString m_path;
    const int m_busyTimeoutMs;
    const std::shared_ptr<const ManagedObjectModel> m_model;
    const StampedRows::Tables m_tables;
    const bool m_historyTracking;
    const bool m_mirrored;
    WaitedMutex m_mutex;
    // Per entity, the query reading its rows as rowFrom expects them, their row numbers last;
    // made with the schema.
    QHash<QString, QString> m_selects;
    // The entities whose tables keep their rows' days (see OrderedLists::dayColumn): in a
    // store opened only to read, which is read as it is, not those of a store made before them.
    QSet<QString> m_keptDays;
    std::unique_ptr<SqliteDatabase> m_db;
    std::atomic<bool> m_readApartMetDamage = false;
    std::atomic<int> m_logPages = 0; // in the write-ahead log after the latest commit
    std::atomic<bool> m_checkpointsApart = false;
    QMutex m_checkpointMutex; // for m_checkpointer
    std::unique_ptr<SqliteDatabase> m_checkpointer;
    mutable QMutex m_identifierMutex; // for m_identifier, read without the store's lock
    QString m_identifier;
    HybridClock m_clock;
    // Foreign commit detection.
    qint64 m_dataVersion = 0;
    qint64 m_lastSeenTransaction = 0;
    QSet<qint64> m_ownTransactions;
    // Numbered in the open transaction: a rollback frees them for another connection's commits.
    QList<qint64> m_uncommittedOwnTransactions;
    // The newest stamp the store held when it opened, when its clean close left it with the
    // file; otherwise read through a connection of its own: that takes a look at every row,
    // which the open and the first reads need not wait for. Valid until stampClock() or the
    // close has taken it.
    std::optional<qint64> m_newestAtClose;
    std::future<qint64> m_newestAtOpen;
    bool m_marksCleanClose = false; // opened for writing, whole
};

} // namespace Platform
