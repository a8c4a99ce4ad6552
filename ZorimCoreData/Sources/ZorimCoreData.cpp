/*
 * Owns the app's store: builds its container, opens it, and sets up the view context and the cloud
 * history once a load has been reported. Opening runs on another thread and only collects
 * outcomes; announce() then passes them on from load() or from the watcher's handler in reload(),
 * so signals and handlers are not called by the opening thread. A damaged store file is set aside
 * and replaced by a new store, and its path stays in the app group's settings until setAsideTold()
 * clears it. Handlers should be set before load().
 */
#include "ZorimCoreData.h"

#include "BundleModel.h"
#include "CoreDataBackup.h"
#include "Containers.h"
#include "DamagedFiles.h"
#include "Defaults.h"
#include "PersistentStoreCoordinator.h"
#include "PersistentStoreDescription.h"
#include "TodayTodo.h"
#include "ZorimCoreDataUserDefaults.h"

#include <QFutureWatcher>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

using namespace Platform;

namespace Const {
// Both contexts write under this name and the history tracker filters it out. If the two differed,
// the app's own changes would be reported as remote ones.
const QString author = QStringLiteral("ZorimCoreData");
const QString containerName = QStringLiteral("Zorim");
const QString appGroupIdentifier = QStringLiteral("group.") + applicationBundleIdentifier;
// Where the last store file set aside was kept, until the user has been told.
const QString untoldSetAsideKey = QStringLiteral("untoldSetAsideStore");
} // namespace Const

namespace {

std::shared_ptr<Defaults> appGroupSettings()
{
    return Defaults::suite(ZorimCoreDataUserDefaults::appGroupIdentifier());
}

} // namespace

// makeController() is called while the members are still being initialised, so it must not read
// any of them. The handlers start as empty functions that do nothing, because they are called
// unchecked.
ZorimCoreData::ZorimCoreData(QObject* parent)
    : QObject(parent)
    , m_persistenceController(makeController())
    , m_logHandler([](const LoadReport&) {})
    , m_updatedRemote([](const RemoteHistoryResult&) {})
    , m_now([] { return QDateTime::currentDateTime(); })
{
    m_persistenceController.configure();
}

ZorimCoreData::~ZorimCoreData() = default;

// The iCloud setting is read anew on each call, which is how reload() picks up a change of it.
PersistenceController ZorimCoreData::makeController() const
{
    return PersistenceController(Const::containerName, Containers::appGroup(Const::appGroupIdentifier),
                                 ZorimCoreDataUserDefaults::Setting::needsUseICloudSync(), true,
                                 bundleModel(Const::containerName));
}

qsizetype ZorimCoreData::todoTextLimit()
{
    static const qsizetype limit = [] {
        const auto model = bundleModel(Const::containerName);
        return qsizetype(model->entity(TodayTodo::entityName)->attribute(QStringLiteral("todo"))->maxLength.value());
    }();
    return limit;
}

// Describes the same store file without cloud or history tracking. The returned container outlives
// the local controller, and its stores are still to be loaded by the caller.
std::shared_ptr<PersistentContainer> ZorimCoreData::readOnlyContainer()
{
    PersistenceController controller(Const::containerName, Containers::appGroup(Const::appGroupIdentifier), false,
                                     false, bundleModel(Const::containerName));
    controller.configure();
    auto descriptions = controller.container()->persistentStoreDescriptions();
    for (PersistentStoreDescription& description : descriptions)
        description.setOption(ReadOnlyPersistentStoreOption, true);
    controller.container()->setPersistentStoreDescriptions(descriptions);
    return controller.container();
}

PersistenceController ZorimCoreData::persistenceController() const
{
    return m_persistenceController;
}
// Takes the controller as it is, neither configured nor loaded. It has to come before
// openInBackground(), which picks up the container at that moment.
void ZorimCoreData::setPersistenceController(const PersistenceController& controller)
{
    m_persistenceController = controller;
}

std::shared_ptr<ManagedObjectContext> ZorimCoreData::viewContext() const
{
    return m_persistenceController.container()->viewContext();
}

// Makes a new context on each call, with the view context's merge policy and author.
std::shared_ptr<ManagedObjectContext> ZorimCoreData::backgroundContext() const
{
    auto context = m_persistenceController.container()->newBackgroundContext();
    context->setMergePolicy(MergePolicy::MergeByPropertyObjectTrump);
    context->setAutomaticallyMergesChangesFromParent(true);
    context->setTransactionAuthor(Const::author);
    return context;
}

ZorimCoreData::LogHandler ZorimCoreData::logHandler() const
{
    return m_logHandler;
}
// An empty function must not be set: handleLoadReport() calls the handler without a check.
void ZorimCoreData::setLogHandler(LogHandler handler)
{
    m_logHandler = std::move(handler);
}
UpdatedRemote ZorimCoreData::updatedRemote() const
{
    return m_updatedRemote;
}
// Read when the history tracker is made, so a handler set later is not used until the next load is
// reported.
void ZorimCoreData::setUpdatedRemote(UpdatedRemote handler)
{
    m_updatedRemote = std::move(handler);
}
std::shared_ptr<CoreDataCloudHistory> ZorimCoreData::cloudHistory() const
{
    return m_cloudHistory;
}
void ZorimCoreData::setCloudHistory(std::shared_ptr<CoreDataCloudHistory> history)
{
    m_cloudHistory = std::move(history);
}

// The callbacks write to a local by reference, so they have to run before loadPersistentStores()
// returns. A damaged store gives one outcome, not two: the first error is swallowed, the file is
// set aside, and the second load's result is recorded.
ZorimCoreData::Opening ZorimCoreData::openStores(const std::shared_ptr<PersistentContainer>& container)
{
    Opening opening;
    const auto record = [&opening](const PersistentStoreDescription& description,
                                   const std::optional<ObjectStoreError>& error) {
        opening.outcomes.append({description, error});
    };
    container->loadPersistentStores(
        [&](const PersistentStoreDescription& description, const std::optional<ObjectStoreError>& error) {
            const auto location = description.url();
            if (!error || error->code() != ObjectStoreError::StoreDamaged || !location) {
                record(description, error);
                return;
            }
            // Writes to a file SQLite cannot read would fail, or damage it further.
            opening.keptPath = DamagedFiles::setAside(*location, {QStringLiteral("-wal"), QStringLiteral("-shm")});
            // With the file still in place a second load would meet the same damage, so the first
            // error stands.
            if (!opening.keptPath) {
                record(description, error);
                return;
            }
            // Noted before the new store loads: the run may end before its user is told.
            appGroupSettings()->setObject(Const::untoldSetAsideKey, *opening.keptPath);
            // Goes straight to record, so a second failure is reported as it is and nothing is set
            // aside again.
            container->loadPersistentStores(record);
        });
    return opening;
}

// The set-aside path is announced first, so a listener knows of it before the load reports arrive.
void ZorimCoreData::announce(const Opening& opening, const PersistentContainer::LoadCallback& report)
{
    if (opening.keptPath)
        emit storeSetAside(*opening.keptPath);
    for (const auto& [description, error] : opening.outcomes)
        report(description, error);
}

void ZorimCoreData::openInBackground()
{
    // The task holds the container, not this object, and a future from std::async waits for its
    // task when destroyed. Leftovers are removed before the stores open.
    m_opening = std::async(std::launch::async, [container = m_persistenceController.container()] {
        CoreDataBackup::removeLeftovers();
        return openStores(container);
    });
}

// Blocks until the stores are open; an earlier openInBackground() shortens the wait. The
// completion runs on the calling thread, once per recorded outcome.
void ZorimCoreData::load(std::function<void()> completion)
{
    if (!m_opening.valid())
        openInBackground();
    const Opening opening = m_opening.get();
    // A signal receiver or handler may delete this object midway; the pointer is then null and the
    // completion still runs.
    QPointer<ZorimCoreData> self(this);
    announce(opening,
             [self, completion](const PersistentStoreDescription& description,
                                const std::optional<ObjectStoreError>& error) {
                 // The app waits on the completion to leave its launch screen: it always comes.
                 try {
                     if (self)
                         self->handleLoadReport(description, error);
                 } catch (const ObjectStoreError& failure) {
                     if (self)
                         self->logHandler()(failure);
                 }
                 if (completion)
                     completion();
             });
}

// Returns at once with the new container in place, so viewContext() may belong to a container
// whose stores are not open yet.
void ZorimCoreData::reload()
{
    m_persistenceController = makeController();
    m_persistenceController.configure();
    const auto container = m_persistenceController.container();
    // Opening reads and checks the store's file: on a thread of the pool, told here.
    auto* opening = new QFutureWatcher<Opening>(this);
    // Connected before setFuture(), so a quick finish is not missed. With this object as context,
    // the handler runs on its thread and is dropped if it goes. After two quick reloads the first
    // result is discarded here, but a path it set aside is still found by untoldSetAside().
    connect(opening, &QFutureWatcherBase::finished, this, [this, opening, container] {
        opening->deleteLater();
        // A later reload has put another container in its place.
        if (container != m_persistenceController.container())
            return;
        announce(opening->result(),
                 [this](const PersistentStoreDescription& description, const std::optional<ObjectStoreError>& error) {
                     // Caught here because Qt does not support exceptions leaving a slot.
                     try {
                         handleLoadReport(description, error);
                     } catch (const ObjectStoreError& failure) {
                         logHandler()(failure);
                     }
                 });
    });
    opening->setFuture(QtConcurrent::run([container] { return openStores(container); }));
}

// After a failed load the log handler is called twice, first with the error, then with the store's
// location, which is an empty string when there is none.
void ZorimCoreData::handleLoadReport(const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error)
{
    // A failed load is reported, and the app goes on with whatever the container holds.
    if (error)
        logHandler()(*error);
    configureContext();
    connectHistoryControl();
    const auto descriptions = m_persistenceController.container()->persistentStoreDescriptions();
    const auto url = descriptions.isEmpty() ? std::nullopt : descriptions.first().url();
    logHandler()(url ? QUrl::fromLocalFile(*url).toString() : QString());
}

void ZorimCoreData::configureContext()
{
    const auto context = viewContext();
    context->setMergePolicy(MergePolicy::MergeByPropertyObjectTrump);
    context->setAutomaticallyMergesChangesFromParent(true);
    context->setShouldDeleteInaccessibleFaults(true);
    context->setTransactionAuthor(Const::author);
}

// Needs both flags: without tracking there is no history to read, and PersistenceController asks
// for remote-change posts only with the cloud.
void ZorimCoreData::connectHistoryControl()
{
    if (!m_persistenceController.enabledHistoryTracking() || !m_persistenceController.enabledCloudKit())
        return;
    auto history = CoreDataCloudHistory::create(Const::author, m_persistenceController.storeURL(), updatedRemote());
    // Observing right away, so what the cloud import writes is reported from the start.
    history->startStoreRemoteChangeNotification(m_persistenceController.container());
    // Replaces the previous tracker only when the new one observes. If this was its last owner,
    // its destructor waits here for a run under way, so this must not be reached from
    // updatedRemote.
    setCloudHistory(std::move(history));
}

std::optional<QString> ZorimCoreData::untoldSetAside() const
{
    return appGroupSettings()->value<QString>(Const::untoldSetAsideKey);
}

void ZorimCoreData::setAsideTold(const QString& keptPath)
{
    // A file set aside since is still to be told of.
    if (untoldSetAside() == keptPath)
        appGroupSettings()->removeObject(Const::untoldSetAsideKey);
}

// The clock is read when this is called, not when the task is awaited.
QCoro::Task<QString> ZorimCoreData::backupCoreData()
{
    return CoreDataBackup::backUp(persistenceController().container(), m_now());
}

bool ZorimCoreData::restoreCoreData(const QString& archivePath)
{
    return CoreDataBackup::restore(persistenceController().container(), archivePath);
}

// Must not be empty, as backupCoreData() calls it unchecked.
void ZorimCoreData::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}
