#include "PersistentStoreCoordinator.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"

namespace Platform {

class SqliteStore {};

PersistentStore::PersistentStore(PersistentStoreDescription description, std::shared_ptr<SqliteStore> sqlite)
    : m_description(std::move(description)), m_sqlite(std::move(sqlite)) {}
PersistentStore::~PersistentStore() = default;
QString PersistentStore::url() const { return {}; }
QString PersistentStore::identifier() const { return {}; }
bool PersistentStore::isMirrored() const { return false; }

std::shared_ptr<PersistentStoreCoordinator> PersistentStoreCoordinator::create(std::shared_ptr<const ManagedObjectModel> model)
{
    return std::shared_ptr<PersistentStoreCoordinator>(new PersistentStoreCoordinator(std::move(model)));
}
PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model) : m_model(std::move(model)) {}
PersistentStoreCoordinator::~PersistentStoreCoordinator() = default;
QList<std::shared_ptr<PersistentStore>> PersistentStoreCoordinator::persistentStores() const { return {}; }
std::shared_ptr<PersistentStore> PersistentStoreCoordinator::persistentStore(const QString&) const { return {}; }
std::shared_ptr<PersistentStore> PersistentStoreCoordinator::addPersistentStore(const PersistentStoreDescription&, bool)
{
    throw ObjectStoreError(ObjectStoreError::StoreOpenFailed, QStringLiteral("not yet"));
}
void PersistentStoreCoordinator::removePersistentStore(const std::shared_ptr<PersistentStore>&) {}
void PersistentStoreCoordinator::replacePersistentStore(const QString&, const QString&) {}
void PersistentStoreCoordinator::destroyPersistentStore(const QString&) {}
void PersistentStoreCoordinator::copyPersistentStore(const QString&, const QString&) {}
void PersistentStoreCoordinator::syncNow() {}
void PersistentStoreCoordinator::setClock(std::function<QDateTime()> now) { m_clock = std::move(now); }
QDateTime PersistentStoreCoordinator::now() const { return QDateTime::currentDateTimeUtc(); }

} // namespace Platform
