/*
 * Builds the stack of model, coordinator, store descriptions and contexts that belongs to one
 * name. The constructor sets up a default description, loadPersistentStores hands the descriptions
 * to the coordinator, and each context is created on that same coordinator. The mutex guards the
 * descriptions and the view context. The cloud variant differs in its mirroring flag, in the
 * options on its first description and in syncNow.
 */
#include "PersistentContainer.h"
#include "ManagedObjectContext.h"

#include <Bundle.h>
#include <Containers.h>

#include <QDir>

namespace Platform {

namespace {

std::shared_ptr<const ManagedObjectModel> modelNamed(const QString& name)
{
    const auto path = Bundle::main().resourcePath(name, QStringLiteral("momd"));
    return path ? ManagedObjectModel::load(*path) : nullptr;
}

} // namespace

std::shared_ptr<PersistentContainer> PersistentContainer::create(const QString& name,
                                                                 std::shared_ptr<const ManagedObjectModel> model)
{
    return std::shared_ptr<PersistentContainer>(new PersistentContainer(name, std::move(model)));
}

// The coordinator is made from m_model, so m_model must stay declared before it in the class.
PersistentContainer::PersistentContainer(const QString& name, std::shared_ptr<const ManagedObjectModel> model)
    : m_name(name)
    , m_model(model ? std::move(model) : modelNamed(name))
    , m_coordinator(PersistentStoreCoordinator::create(m_model))
    , m_descriptions{PersistentStoreDescription(QDir(defaultDirectoryURL()).filePath(name + QStringLiteral(".sqlite")))}
{
}

PersistentContainer::~PersistentContainer() = default;

QString PersistentContainer::defaultDirectoryURL()
{
    return Containers::defaultStoreDirectory();
}

QList<PersistentStoreDescription> PersistentContainer::persistentStoreDescriptions() const
{
    QMutexLocker locker(&m_mutex);
    return m_descriptions;
}

void PersistentContainer::setPersistentStoreDescriptions(QList<PersistentStoreDescription> descriptions)
{
    QMutexLocker locker(&m_mutex);
    m_descriptions = std::move(descriptions);
}

void PersistentContainer::loadPersistentStores(const LoadCallback& callback)
{
    // Goes through a copy taken under the lock, which is released before the loop, so the callback
    // may itself read or set descriptions.
    for (const PersistentStoreDescription& description : persistentStoreDescriptions()) {
        PersistentStoreDescription located = description;
        if (!located.url() || located.url()->isEmpty())
            located.setUrl(QDir(defaultDirectoryURL()).filePath(m_name + QStringLiteral(".sqlite")));
        std::optional<ObjectStoreError> failure;
        try {
            m_coordinator->addPersistentStore(located, isCloudMirroring());
        } catch (const ObjectStoreError& error) {
            // Kept for the callback and not passed on, so one store's failure does not stop the
            // loading of the next.
            failure = error;
        }
        callback(description, failure);
    }
}

std::shared_ptr<ManagedObjectContext> PersistentContainer::viewContext()
{
    // Held while the context is made, so that two first calls at once get the same one.
    QMutexLocker locker(&m_mutex);
    if (!m_viewContext)
        m_viewContext = ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::MainQueue, m_coordinator);
    return m_viewContext;
}

std::shared_ptr<ManagedObjectContext> PersistentContainer::newBackgroundContext()
{
    return ManagedObjectContext::create(ManagedObjectContext::ConcurrencyType::PrivateQueue, m_coordinator);
}

std::shared_ptr<PersistentCloudKitContainer>
PersistentCloudKitContainer::create(const QString& name, std::shared_ptr<const ManagedObjectModel> model)
{
    std::shared_ptr<PersistentCloudKitContainer> container(new PersistentCloudKitContainer(name, std::move(model)));
    // This is a copy, so it has to be set again once changed. first() has an element because the
    // constructor puts one in.
    auto descriptions = container->persistentStoreDescriptions();
    descriptions.first().setCloudKitContainerOptions(CloudKitContainerOptions{name, std::nullopt});
    container->setPersistentStoreDescriptions(descriptions);
    return container;
}

void PersistentCloudKitContainer::syncNow()
{
    persistentStoreCoordinator()->syncNow();
}

} // namespace Platform
