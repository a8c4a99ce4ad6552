/*
 * Builds the containers, contexts and items that the store tests work on. loadedContainer turns
 * Options into one store description, sets the clocks and loads the store; configuredContext then
 * makes a context on that container, and saveItem and titles write and read through it. The
 * containers share the one model that model() holds.
 */
#include "StoreFixture.h"

#include <QTest>

using namespace Platform;

namespace StoreFixture {

std::shared_ptr<const ManagedObjectModel> model()
{
    // Loaded at the first call and kept, so that later calls hand out the same model object.
    static const auto loaded = ManagedObjectModel::load(QStringLiteral(FIXTURE_MODEL));
    return loaded;
}

std::shared_ptr<PersistentContainer> loadedContainer(const QString& path, const Options& options)
{
    std::shared_ptr<PersistentContainer> container;
    if (options.mirrored)
        container = PersistentCloudKitContainer::create(QStringLiteral("Fixture"), model());
    else
        container = PersistentContainer::create(QStringLiteral("Fixture"), model());
    auto description = container->persistentStoreDescriptions().first();
    description.setUrl(path);
    description.setTimeout(30);
    description.setOption(PersistentHistoryTrackingKey, options.history);
    if (options.readOnly)
        description.setOption(ReadOnlyPersistentStoreOption, true);
    if (options.remoteChanges)
        description.setOption(PersistentStoreRemoteChangeNotificationPostOptionKey, true);
    if (options.mirrored)
        description.setCloudKitContainerOptions(
            CloudKitContainerOptions{QStringLiteral("Fixture"), options.cloudDirectory, options.compactionFloorBytes});
    // description is a local copy, so its settings count only once it is handed back, which has to
    // happen before the load.
    container->setPersistentStoreDescriptions({description});
    // The clocks go in before the load, because the load itself already reads the time from them.
    if (options.clock)
        container->persistentStoreCoordinator()->setClock(options.clock);
    if (options.steadyClock)
        container->persistentStoreCoordinator()->setSteadyClock(options.steadyClock);
    bool loaded = false;
    // The callback writes to a local that is read right after the call, so this relies on the load
    // having finished by the time the call returns.
    container->loadPersistentStores(
        [&](const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error) {
            loaded = !error;
            if (error)
                qWarning() << error->message();
        });
    // qFail records the failure but does not leave the test function, so the caller still receives
    // the container and runs on.
    if (!loaded)
        QTest::qFail("store did not load", __FILE__, __LINE__);
    return container;
}

std::shared_ptr<ManagedObjectContext> configuredContext(PersistentContainer& container, const QString& author)
{
    auto context = container.newBackgroundContext();
    context->setMergePolicy(MergePolicy::MergeByPropertyObjectTrump);
    context->setAutomaticallyMergesChangesFromParent(true);
    context->setTransactionAuthor(author);
    return context;
}

QUuid saveItem(ManagedObjectContext& context, const QString& title, qint64 rank)
{
    QUuid id = QUuid::createUuid();
    // performAndWait returns after the block has run, which lets the block use id and the
    // parameters by reference.
    context.performAndWait([&] {
        auto item = context.insertNewObject(QStringLiteral("Item"));
        item->setValue(QStringLiteral("id"), id);
        item->setValue(QStringLiteral("title"), title);
        item->setValue(QStringLiteral("rank"), rank);
        context.save();
    });
    return id;
}

QStringList titles(ManagedObjectContext& context)
{
    QStringList result;
    context.performAndWait([&] {
        FetchRequest request(QStringLiteral("Item"));
        request.setSortDescriptors({{QStringLiteral("rank"), true}});
        for (const auto& item : context.fetch(request))
            result.append(item->value(QStringLiteral("title")).toString());
    });
    return result;
}

} // namespace StoreFixture
