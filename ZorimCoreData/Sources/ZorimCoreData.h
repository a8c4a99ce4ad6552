#pragma once

#include "ZorimCoreDataExport.h"

#include "CoreDataCloudHistory.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"
#include "PersistenceController.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <variant>

// The one object through which the application reaches the object store: loads the store,
// hands out contexts, follows remote history when mirroring, and backs the store up.
class ZORIM_COREDATA_EXPORT ZorimCoreData : public QObject
{
    Q_OBJECT

public:
    // What a store load reports: the store's location, or the error that kept it from loading.
    using LoadReport = std::variant<QString, Platform::ObjectStoreError>;
    using LogHandler = std::function<void(const LoadReport&)>;

    explicit ZorimCoreData(QObject* parent = nullptr);
    ~ZorimCoreData() override;

    // The app's store, to be loaded only to read (see ReadOnlyPersistentStoreOption), for a
    // program that runs beside the app and must never change the store or hold up its writes.
    static std::shared_ptr<Platform::PersistentContainer> readOnlyContainer();
    // The most characters a to-do's text holds: the bound the object model sets, which the
    // store keeps for every writer and every peer's change, and the watch link for its requests.
    static qsizetype todoTextLimit();

    virtual PersistenceController persistenceController() const;
    virtual void setPersistenceController(const PersistenceController& controller);
    // The container's main-queue context.
    virtual std::shared_ptr<Platform::ManagedObjectContext> viewContext() const;
    // A new, configured private-queue context on every call.
    virtual std::shared_ptr<Platform::ManagedObjectContext> backgroundContext() const;
    virtual LogHandler logHandler() const;
    virtual void setLogHandler(LogHandler handler);
    virtual UpdatedRemote updatedRemote() const;
    virtual void setUpdatedRemote(UpdatedRemote handler);
    virtual std::shared_ptr<CoreDataCloudHistory> cloudHistory() const;
    virtual void setCloudHistory(std::shared_ptr<CoreDataCloudHistory> history);

    // Removes what earlier backups left, then loads the stores; a store file SQLite cannot
    // read is set aside (storeSetAside) and a new store started in its place. Reports through
    // logHandler and calls completion once per store. Waits for the opening begun by
    // openInBackground, or begins one.
    virtual void load(std::function<void()> completion);
    // Begins the file work of the next load (the leftovers removed, the stores opened and
    // checked) on a thread of its own, so that it runs while the caller does other work; what
    // it found is reported by that load, on this object's thread.
    void openInBackground();
    // Rebuilds the controller (reading the cloud-sync choice again) and starts loading its
    // stores on another thread; returns before the load has finished, whose outcome is
    // reported through logHandler on this object's thread, as a load's is.
    virtual void reload();
    virtual void configureContext();
    virtual void connectHistoryControl();

    // The store's backup and restore (see CoreDataBackup), a backup named by the clock.
    QCoro::Task<QString> backupCoreData();
    bool restoreCoreData(const QString& archivePath);

    // Where the last store file set aside (storeSetAside) was kept, from the moment it was
    // set aside until setAsideTold: a run that ended before its user was told leaves it to
    // the next.
    std::optional<QString> untoldSetAside() const;
    // The user has been told that the store file was kept at `keptPath`.
    void setAsideTold(const QString& keptPath);

    // The moment that names a backup; the system clock unless the app injects its own.
    void setClock(std::function<QDateTime()> now);

signals:
    // A store file SQLite could not read was kept, as it was, at `keptPath`, and a new store
    // took its place; emitted during the load, before its report, in place of a failure report.
    void storeSetAside(const QString& keptPath);

private:
    // What opening the stores found: each store's outcome, and where a damaged store file
    // was kept when a new store took its place.
    struct Opening
    {
        QList<std::pair<Platform::PersistentStoreDescription, std::optional<Platform::ObjectStoreError>>> outcomes;
        std::optional<QString> keptPath;
    };
    // Loads the container's stores; a damaged store file is set aside and a new store loaded
    // in its place. Touches only the container and the files, so it may run on any thread.
    static Opening openStores(const std::shared_ptr<Platform::PersistentContainer>& container);
    // Tells what an opening found, on this object's thread: the set-aside file first, then
    // each store's outcome to `report`.
    void announce(const Opening& opening, const Platform::PersistentContainer::LoadCallback& report);
    PersistenceController makeController() const;
    void handleLoadReport(const Platform::PersistentStoreDescription& description,
                          const std::optional<Platform::ObjectStoreError>& error);

    PersistenceController m_persistenceController;
    LogHandler m_logHandler;
    UpdatedRemote m_updatedRemote;
    std::shared_ptr<CoreDataCloudHistory> m_cloudHistory;
    std::function<QDateTime()> m_now;
    // The opening begun by openInBackground, until a load takes it.
    std::future<Opening> m_opening;
};
