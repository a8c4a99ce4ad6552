#include "ManagedObjectContext.h"
#include "PersistentStoreCoordinator.h"

namespace Platform {

class SerialQueue {};

std::shared_ptr<ManagedObjectContext> ManagedObjectContext::create(ConcurrencyType type, std::shared_ptr<PersistentStoreCoordinator> coordinator)
{
    return std::shared_ptr<ManagedObjectContext>(new ManagedObjectContext(type, std::move(coordinator)));
}
ManagedObjectContext::ManagedObjectContext(ConcurrencyType type, std::shared_ptr<PersistentStoreCoordinator> coordinator)
    : m_type(type), m_coordinator(std::move(coordinator)) {}
ManagedObjectContext::~ManagedObjectContext() = default;
std::optional<QString> ManagedObjectContext::transactionAuthor() const { return m_author; }
void ManagedObjectContext::setTransactionAuthor(std::optional<QString> a) { m_author = std::move(a); }
MergePolicy ManagedObjectContext::mergePolicy() const { return m_mergePolicy; }
void ManagedObjectContext::setMergePolicy(MergePolicy p) { m_mergePolicy = p; }
bool ManagedObjectContext::automaticallyMergesChangesFromParent() const { return m_automaticallyMerges; }
void ManagedObjectContext::setAutomaticallyMergesChangesFromParent(bool on) { m_automaticallyMerges = on; }
bool ManagedObjectContext::shouldDeleteInaccessibleFaults() const { return m_deletesInaccessibleFaults; }
void ManagedObjectContext::setShouldDeleteInaccessibleFaults(bool on) { m_deletesInaccessibleFaults = on; }
void ManagedObjectContext::perform(std::function<void()> work) { work(); }
void ManagedObjectContext::performAndWait(const std::function<void()>& work) { work(); }
std::shared_ptr<ManagedObject> ManagedObjectContext::insertNewObject(const QString&) { return {}; }
void ManagedObjectContext::deleteObject(const std::shared_ptr<ManagedObject>&) {}
QList<std::shared_ptr<ManagedObject>> ManagedObjectContext::fetch(const FetchRequest&) { return {}; }
bool ManagedObjectContext::hasChanges() const { return false; }
void ManagedObjectContext::save() {}
void ManagedObjectContext::rollback() {}
PersistentHistoryResult ManagedObjectContext::execute(const PersistentHistoryChangeRequest&) { return {}; }

} // namespace Platform
