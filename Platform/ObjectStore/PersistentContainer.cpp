#include "PersistentContainer.h"
#include "ManagedObjectContext.h"

#include <Containers.h>

namespace Platform {

std::shared_ptr<PersistentContainer> PersistentContainer::create(const QString& name, std::shared_ptr<const ManagedObjectModel> model)
{
    return std::shared_ptr<PersistentContainer>(new PersistentContainer(name, std::move(model)));
}
PersistentContainer::PersistentContainer(const QString& name, std::shared_ptr<const ManagedObjectModel> model)
    : m_name(name), m_model(std::move(model)), m_coordinator(PersistentStoreCoordinator::create(m_model)) {}
PersistentContainer::~PersistentContainer() = default;
QString PersistentContainer::defaultDirectoryURL() { return Containers::defaultStoreDirectory(); }
QList<PersistentStoreDescription> PersistentContainer::persistentStoreDescriptions() const { return m_descriptions; }
void PersistentContainer::setPersistentStoreDescriptions(QList<PersistentStoreDescription> d) { m_descriptions = std::move(d); }
void PersistentContainer::loadPersistentStores(const LoadCallback&) {}
std::shared_ptr<ManagedObjectContext> PersistentContainer::viewContext() { return {}; }
std::shared_ptr<ManagedObjectContext> PersistentContainer::newBackgroundContext() { return {}; }

std::shared_ptr<PersistentCloudKitContainer> PersistentCloudKitContainer::create(const QString& name, std::shared_ptr<const ManagedObjectModel> model)
{
    return std::shared_ptr<PersistentCloudKitContainer>(new PersistentCloudKitContainer(name, std::move(model)));
}
void PersistentCloudKitContainer::syncNow() {}

} // namespace Platform
