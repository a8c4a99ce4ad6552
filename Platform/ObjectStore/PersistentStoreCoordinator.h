#pragma once

#include "ManagedObjectModel.h"
#include "ObjectStoreExport.h"
#include "PersistentStoreDescription.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

class ChangeHub;
class ManagedObjectContext;
class SqliteStore;
class StoreMonitor;
struct SavedChanges;
struct WriteRequest;

// Posted on NotificationCenter::defaultCenter() with the coordinator as sender when a store
// whose description turns PersistentStoreRemoteChangeNotificationPostOptionKey on receives
// changes written by another author or process (a cloud import, another program).
// userInfo: "storeURL" (the store's file path).
inline const QString PersistentStoreRemoteChangeNotification =
    QStringLiteral("NSPersistentStoreRemoteChangeNotification");

// Posted on NotificationCenter::defaultCenter() with the coordinator as sender, on the thread
// that wrote, after every change of the stored objects: a context's save, an import from the
// cloud folder, another process's commit (userInfo "changes": SavedChanges), or a whole store
// put in place of the old one ("storeReplaced": true). Lets the interface follow the store
// whoever wrote to it.
inline const QString PersistentStoreObjectsDidChangeNotification = QStringLiteral("PersistentStoreObjectsDidChange");
inline const QString PersistentStoreChangesKey = QStringLiteral("changes");
inline const QString PersistentStoreReplacedKey = QStringLiteral("storeReplaced");

// The author of the transactions a cloud import writes.
inline const QString CloudImportAuthor = QStringLiteral("NSCloudKitMirroringDelegate.import");

// One loaded SQLite store.
class PLATFORM_OBJECTSTORE_EXPORT PersistentStore
{
public:
    ~PersistentStore();

    QString url() const;        // the file path
    QString identifier() const; // the store's UUID, kept in the file
    PersistentStoreDescription description() const { return m_description; }
    bool isMirrored() const;

private:
    friend class PersistentStoreCoordinator;
    friend class ManagedObjectContext;
    PersistentStore(PersistentStoreDescription description, std::shared_ptr<SqliteStore> sqlite,
                    std::shared_ptr<StoreMonitor> monitor);

    PersistentStoreDescription m_description;
    std::shared_ptr<SqliteStore> m_sqlite;
    std::shared_ptr<StoreMonitor> m_monitor; // for mirrored stores and remote-change notifications
};

// Holds the loaded stores of a container, writes what contexts save, and passes every
// save on to the other live contexts. Contexts work with the first loaded store.
// All operations are thread-safe.
class PLATFORM_OBJECTSTORE_EXPORT PersistentStoreCoordinator
    : public std::enable_shared_from_this<PersistentStoreCoordinator>
{
public:
    static std::shared_ptr<PersistentStoreCoordinator> create(std::shared_ptr<const ManagedObjectModel> model);
    ~PersistentStoreCoordinator();

    std::shared_ptr<const ManagedObjectModel> managedObjectModel() const { return m_model; }

    QList<std::shared_ptr<PersistentStore>> persistentStores() const;
    std::shared_ptr<PersistentStore> persistentStore(const QString& url) const;

    // Opens (creating when missing) the SQLite file of the description; throws ObjectStoreError.
    // mirrored: the store takes part in cloud mirroring (needs cloud-container options).
    std::shared_ptr<PersistentStore> addPersistentStore(const PersistentStoreDescription& description,
                                                        bool mirrored = false);
    // Replaces the store file at destination with a consistent copy of the store at source,
    // after checking that source is a sound store of ours. A store loaded from destination is
    // unloaded first (load it again afterwards). Throws ObjectStoreError; on failure the
    // destination is left as it was.
    void replacePersistentStore(const QString& destinationUrl, const QString& sourceUrl);
    // Unloads a store loaded from url and deletes its file with its -wal and -shm files.
    void destroyPersistentStore(const QString& url);
    // Writes a consistent copy of a loaded store, including what is still in its -wal file,
    // as one self-contained file at destination (replaced when present). Throws ObjectStoreError.
    void copyPersistentStore(const QString& url, const QString& destinationPath);

    // Runs the pending cloud exchange now: writes saved changes to this container's change
    // logs, imports other containers' changes, and looks for commits of other processes.
    // The same happens by itself on a timer and when the cloud folder changes.
    void syncNow();
    // While held, the loaded stores import what other installations wrote only on syncNow
    // (see StoreMonitor::holdImports).
    void holdImports(bool held);

    // The clock for history timestamps and for ordering cloud changes; the system clock by default.
    void setClock(std::function<QDateTime()> now);
    QDateTime now() const;
    // The clock that tells how long something has lasted (see ChangeHub::setSteadyClock): how
    // long a sync tool's conflict copy has stayed unchanged, when a failed import is tried again.
    void setSteadyClock(std::function<std::chrono::milliseconds()> now);

private:
    friend class ManagedObjectContext;
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);

    std::shared_ptr<PersistentStore> primaryStore() const;
    QList<std::shared_ptr<StoreMonitor>> monitors() const;
    std::shared_ptr<ChangeHub> hub() const { return m_hub; }
    // Writes a context's save to the first store and passes it on to the other contexts.
    SavedChanges write(const WriteRequest& request, const ManagedObjectContext* origin);
    // Unloads the store at url and closes its connection, which folds the -wal file into the store.
    std::shared_ptr<PersistentStore> takeStore(const QString& url);

    const std::shared_ptr<const ManagedObjectModel> m_model;
    const std::shared_ptr<ChangeHub> m_hub;
    mutable QMutex m_mutex;
    QList<std::shared_ptr<PersistentStore>> m_stores;
};

} // namespace Platform
