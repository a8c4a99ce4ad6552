/*
 * Keeps the list of loaded stores and carries out loading, unloading, replacing, copying and
 * saving on them. A save goes to the first store, then through the change hub to the contexts, and
 * last to the cloud export if that store is mirrored. The mutex guards the list and each store's
 * monitor pointer; callers copy the shared pointers under it and do the slow work after releasing
 * it. Unloading lets go of the monitor before it closes the SQLite connection, and replacing or
 * destroying a store unloads it before its files are touched.
 */
#include "PersistentStoreCoordinator.h"
#include "ChangeHub.h"
#include "CloudMirror.h"
#include "ObjectStoreError.h"
#include "SqliteStore.h"
#include "StoreMonitor.h"
#include "ClosedStoreMark.h"

#include <Containers.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace Platform {

namespace {

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The folder where a mirrored store's change logs meet, or none for an identifier that is
// no plain folder name.
std::optional<QString> cloudFolder(const CloudKitContainerOptions& options)
{
    const QString& identifier = options.containerIdentifier;
    // The identifier becomes one folder name under the base, so a slash or a dot name, which would
    // lead to another folder, is refused. "team.notes" passes, "team/notes" and ".." do not.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || identifier == QLatin1String(".")
        || identifier == QLatin1String(".."))
        return std::nullopt;
    // A directory that is set but empty does not fall back to the environment variable; it goes on
    // to the home folder below.
    QString base = options.directory.value_or(qEnvironmentVariable("ZORIM_CLOUD_DIR"));
    if (base.isEmpty())
        base = Containers::home() + QStringLiteral("/CloudDrive");
    return QDir(base).filePath(identifier);
}

void removeStoreFiles(const QString& path)
{
    // The empty suffix stands for the store file itself; the others are the side files SQLite
    // keeps next to it.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + suffix);
    ClosedStoreMark::remove(path);
}

// Opens a store file of ours for reading and checks it whole; throws when it is not.
void checkSoundStore(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed, QStringLiteral("No store at %1").arg(path));
    SqliteDatabase source(path, SQLITE_OPEN_READONLY);
    try {
        // SQLite answers with the single row "ok" for a sound file and with descriptions of the
        // damage otherwise, so the first row decides.
        SqliteStatement check(source, QStringLiteral("PRAGMA integrity_check"));
        if (!check.step() || check.columnText(0) != QLatin1String("ok"))
            throw ObjectStoreError(ObjectStoreError::StoreOpenFailed, QStringLiteral("damaged"));
        SqliteStatement identifier(source, QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'identifier'"));
        if (!identifier.step())
            throw ObjectStoreError(ObjectStoreError::StoreOpenFailed, QStringLiteral("not a store"));
    } catch (const ObjectStoreError& error) {
        // Both the short reasons thrown above and errors from SQLite itself, such as a missing
        // Z_METADATA table, end up here and leave with the path added.
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("The file at %1 is no sound store: %2").arg(path, error.message()));
    }
}

} // namespace

PersistentStore::PersistentStore(PersistentStoreDescription description, std::shared_ptr<SqliteStore> sqlite,
                                 std::shared_ptr<StoreMonitor> monitor)
    : m_description(std::move(description))
    , m_sqlite(std::move(sqlite))
    , m_monitor(std::move(monitor))
{
}

PersistentStore::~PersistentStore() = default;

QString PersistentStore::url() const
{
    return m_sqlite->path();
}

QString PersistentStore::identifier() const
{
    return m_sqlite->identifier();
}

bool PersistentStore::isMirrored() const
{
    return m_sqlite->isMirrored();
}

std::shared_ptr<PersistentStoreCoordinator>
PersistentStoreCoordinator::create(std::shared_ptr<const ManagedObjectModel> model)
{
    return std::shared_ptr<PersistentStoreCoordinator>(new PersistentStoreCoordinator(std::move(model)));
}

// The hub gets a plain pointer because shared_from_this does not work until construction is over
// and a shared_ptr owns the object.
PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : m_model(std::move(model))
    , m_hub(std::make_shared<ChangeHub>(this))
{
}

PersistentStoreCoordinator::~PersistentStoreCoordinator()
{
    // The monitors share ownership of the SQLite stores, so each is let go before the connection
    // it works with is closed.
    for (const auto& store : std::as_const(m_stores)) {
        store->m_monitor.reset();
        store->m_sqlite->close();
    }
}

QList<std::shared_ptr<PersistentStore>> PersistentStoreCoordinator::persistentStores() const
{
    QMutexLocker locker(&m_mutex);
    return m_stores;
}

std::shared_ptr<PersistentStore> PersistentStoreCoordinator::persistentStore(const QString& url) const
{
    // Paths are compared as absolute text. Symbolic links are not resolved, so a store loaded
    // through a link is not found by the path of its target.
    const QString path = absolute(url);
    QMutexLocker locker(&m_mutex);
    for (const auto& store : m_stores) {
        if (store->url() == path)
            return store;
    }
    return nullptr;
}

std::shared_ptr<PersistentStore> PersistentStoreCoordinator::primaryStore() const
{
    QMutexLocker locker(&m_mutex);
    return m_stores.isEmpty() ? nullptr : m_stores.first();
}

std::shared_ptr<PersistentStore>
PersistentStoreCoordinator::addPersistentStore(const PersistentStoreDescription& description, bool mirrored)
{
    if (!m_model)
        throw ObjectStoreError(ObjectStoreError::ModelMissing, QStringLiteral("The coordinator has no object model"));
    if (!description.url() || description.url()->isEmpty())
        throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                               QStringLiteral("The store description has no location"));
    // Adding a path that is already loaded returns the store as it is; the new description and the
    // mirrored flag have no effect then.
    if (auto loaded = persistentStore(*description.url()))
        return loaded;
    const bool readOnly = description.isOptionOn(ReadOnlyPersistentStoreOption);
    std::optional<QString> folder;
    // A read-only store is never mirrored, even when asked for. Without cloud options the mirrored
    // flag is passed over silently, but a bad identifier throws before the file is opened.
    if (mirrored && !readOnly && description.cloudKitContainerOptions()) {
        folder = cloudFolder(*description.cloudKitContainerOptions());
        if (!folder)
            throw ObjectStoreError(ObjectStoreError::StoreOpenFailed,
                                   QStringLiteral("Invalid cloud container identifier \"%1\"")
                                       .arg(description.cloudKitContainerOptions()->containerIdentifier));
    }
    const bool postsRemoteChanges =
        !readOnly && description.isOptionOn(PersistentStoreRemoteChangeNotificationPostOptionKey);
    const auto access = readOnly ? SqliteStore::Access::readOnly : SqliteStore::Access::readWrite;
    auto sqlite = std::make_shared<SqliteStore>(*description.url(), description.timeout(), m_model,
                                                !readOnly && description.isOptionOn(PersistentHistoryTrackingKey),
                                                folder.has_value(), access);
    std::shared_ptr<StoreMonitor> monitor;
    // One monitor serves both purposes: with a folder it gets a mirror, and with remote-change
    // posts alone it runs with none. A store that needs neither has no monitor.
    if (folder || postsRemoteChanges)
        monitor = std::make_shared<StoreMonitor>(
            sqlite,
            folder ? std::make_unique<CloudMirror>(sqlite, *folder,
                                                   description.cloudKitContainerOptions()->compactionFloorBytes)
                   : nullptr,
            m_hub, postsRemoteChanges);
    std::shared_ptr<PersistentStore> store(new PersistentStore(description, sqlite, monitor));
    QMutexLocker locker(&m_mutex);
    m_stores.append(store);
    return store;
}

std::shared_ptr<PersistentStore> PersistentStoreCoordinator::takeStore(const QString& url)
{
    const QString path = absolute(url);
    std::shared_ptr<PersistentStore> taken;
    std::shared_ptr<StoreMonitor> monitor;
    {
        QMutexLocker locker(&m_mutex);
        for (qsizetype i = 0; i < m_stores.size(); ++i) {
            if (m_stores.at(i)->url() == path) {
                taken = m_stores.takeAt(i);
                // Moved out under the lock, because write and monitors read this pointer under the
                // same lock. From here on they find it null or the store gone from the list.
                monitor = std::move(taken->m_monitor);
                break;
            }
        }
    }
    monitor.reset(); // stops its thread, outside the lock
    if (taken)
        taken->m_sqlite->close();
    return taken;
}

void PersistentStoreCoordinator::replacePersistentStore(const QString& destinationUrl, const QString& sourceUrl)
{
    const QString destination = absolute(destinationUrl);
    // Done before anything at the destination changes, so an unsound source costs nothing there.
    checkSoundStore(sourceUrl);
    // The copy is made beside the destination, which keeps both names in one folder so that the
    // final rename need not cross file systems.
    const QString partial = destination + SqliteStore::replacingSuffix;
    QFile::remove(partial);
    try {
        {
            // This block ends both connections before the copy is prepared and renamed.
            SqliteDatabase source(sourceUrl, SQLITE_OPEN_READONLY);
            SqliteDatabase copy(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
            copy.exec(QStringLiteral("PRAGMA synchronous=FULL"));
            sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
            // A step of -1 copies all remaining pages in one go. Any result but SQLITE_DONE, a
            // busy source included, counts as failure, and finishing a null backup does nothing.
            const bool copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            sqlite3_backup_finish(backup);
            if (!copied)
                throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                                       QStringLiteral("Cannot copy the store: %1").arg(copy.errorMessage()));
        }
        const auto live = persistentStore(destination);
        // Needs the store still loaded, since its clock is read here; 0 is passed when none is
        // loaded from the destination. That is why unloading comes only afterwards.
        SqliteStore::prepareRestored(partial, *m_model, live ? live->m_sqlite->clock() : 0);
    } catch (const ObjectStoreError&) {
        QFile::remove(partial);
        throw;
    }
    takeStore(destination);
    // A -wal file left from the old store must not lie beside the new one, as SQLite could take it
    // for the new file's own log.
    QFile::remove(destination + QStringLiteral("-wal"));
    QFile::remove(destination + QStringLiteral("-shm"));
    ClosedStoreMark::remove(destination);
    // On POSIX systems rename puts the new file over the old in one step, whereas QFile::rename
    // refuses an existing target.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(partial);
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                               QStringLiteral("Cannot replace the store at %1").arg(destination));
    }
}

void PersistentStoreCoordinator::destroyPersistentStore(const QString& url)
{
    // Unloading comes first, so that the connection is closed before its files go.
    takeStore(url);
    removeStoreFiles(absolute(url));
}

void PersistentStoreCoordinator::copyPersistentStore(const QString& url, const QString& destinationPath)
{
    // A loaded store is copied through its own connection; one that is not loaded is checked
    // first, then read through a short-lived read-only connection.
    if (const auto store = persistentStore(url)) {
        store->m_sqlite->snapshot(destinationPath);
        return;
    }
    checkSoundStore(url);
    SqliteDatabase(url, SQLITE_OPEN_READONLY).copyTo(destinationPath);
}

QList<std::shared_ptr<StoreMonitor>> PersistentStoreCoordinator::monitors() const
{
    QList<std::shared_ptr<StoreMonitor>> monitors;
    QMutexLocker locker(&m_mutex);
    for (const auto& store : std::as_const(m_stores)) {
        if (store->m_monitor)
            monitors.append(store->m_monitor);
    }
    return monitors;
}

void PersistentStoreCoordinator::syncNow()
{
    // Works on a copy of the list, so the mutex is free during the calls and the shared pointers
    // keep a monitor alive if its store is unloaded meanwhile.
    for (const auto& monitor : monitors())
        monitor->syncNow();
}

void PersistentStoreCoordinator::holdImports(bool held)
{
    // Reaches only the stores loaded at this moment; one added later is not told.
    for (const auto& monitor : monitors())
        monitor->holdImports(held);
}

SavedChanges PersistentStoreCoordinator::write(const WriteRequest& request, const ManagedObjectContext* origin)
{
    const auto store = primaryStore();
    if (!store)
        throw ObjectStoreError(ObjectStoreError::NoPersistentStore,
                               QStringLiteral("The coordinator has no persistent store"));
    // If this throws, nothing is distributed and no export is scheduled.
    SavedChanges written = store->m_sqlite->write(request);
    m_hub->distribute(written, origin);
    std::shared_ptr<StoreMonitor> monitor;
    {
        QMutexLocker locker(&m_mutex);
        monitor = store->m_monitor;
    }
    // A monitor may exist for remote-change posts alone, and then there is nothing to export.
    if (monitor && monitor->isMirrored())
        monitor->scheduleExport();
    return written;
}

void PersistentStoreCoordinator::setClock(std::function<QDateTime()> now)
{
    m_hub->setClock(std::move(now));
}

QDateTime PersistentStoreCoordinator::now() const
{
    return m_hub->now();
}

void PersistentStoreCoordinator::setSteadyClock(std::function<std::chrono::milliseconds()> now)
{
    m_hub->setSteadyClock(std::move(now));
}

} // namespace Platform
