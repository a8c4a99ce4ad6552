#pragma once

#include "FetchRequest.h"
#include "LentValues.h"
#include "ManagedObject.h"
#include "PendingChanges.h"
#include "ObjectStoreExport.h"
#include "PersistentHistory.h"
#include "QueueHop.h"

#include <QHash>
#include <QSet>
#include <QMutex>
#include <QString>
#include <qcoro/qcorotask.h>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Platform {

struct StoredRow;

class MergeInterest;
class PersistentStoreCoordinator;
class SerialQueue;
struct SavedChanges;

enum class MergePolicy {
    // A save fails when a stored object it changes was changed in the store since it was read.
    Error,
    // The context's own changed values win, property by property; other properties keep
    // what the store holds.
    MergeByPropertyObjectTrump,
};

// Stands for a managed-object context: a scratch pad of objects over the coordinator's first
// store, tied to one serial queue. A private-queue context runs its work on a thread of its
// own; the main-queue context on the GUI thread. Touch the context and its objects only
// from work given to perform, performAndWait or run (or, for the main-queue context, on
// the GUI thread). The configuration setters may be called from any thread.
class PLATFORM_OBJECTSTORE_EXPORT ManagedObjectContext : public std::enable_shared_from_this<ManagedObjectContext>
{
public:
    enum class ConcurrencyType { PrivateQueue, MainQueue };

    static std::shared_ptr<ManagedObjectContext> create(ConcurrencyType type,
                                                        std::shared_ptr<PersistentStoreCoordinator> coordinator);
    ~ManagedObjectContext();

    ConcurrencyType concurrencyType() const { return m_type; }
    std::shared_ptr<PersistentStoreCoordinator> persistentStoreCoordinator() const { return m_coordinator; }

    std::optional<QString> transactionAuthor() const;
    void setTransactionAuthor(std::optional<QString> author);
    MergePolicy mergePolicy() const;
    void setMergePolicy(MergePolicy policy);
    // When on, what other contexts of the coordinator save is merged into this context's
    // objects (on its queue); changed values of its own stay.
    bool automaticallyMergesChangesFromParent() const;
    void setAutomaticallyMergesChangesFromParent(bool on);
    bool shouldDeleteInaccessibleFaults() const;
    void setShouldDeleteInaccessibleFaults(bool on);

    // Runs work on the context's queue: later (perform) or now, waiting for it (performAndWait;
    // runs at once when called on the queue itself).
    void perform(std::function<void()> work);
    void performAndWait(const std::function<void()>& work);

    // Hops onto the context's queue, runs work there and resumes the awaiting coroutine on its
    // own thread (which must run an event loop), returning the work's result or rethrowing
    // what it threw:  auto titles = co_await context->run([&] { ... return titles; });
    template<typename Work>
    auto run(Work work) -> QCoro::Task<std::invoke_result_t<Work&>>
    {
        using Result = std::invoke_result_t<Work&>;
        QueueHop<Result> hop(queueEnqueuer(),
                             [shared = std::make_shared<Work>(std::move(work))]() -> Result { return (*shared)(); });
        if constexpr (std::is_void_v<Result>)
            co_await hop;
        else
            co_return co_await hop;
    }

    // On the queue only. insertNewObject and fetch throw ObjectStoreError (unknown entity,
    // no store, a predicate or sort key the entity does not have, a failed read).
    std::shared_ptr<ManagedObject> insertNewObject(const QString& entityName);
    template<typename T>
    std::shared_ptr<T> insertNewObject(const QString& entityName)
    {
        return std::dynamic_pointer_cast<T>(insertNewObject(entityName));
    }
    void deleteObject(const std::shared_ptr<ManagedObject>& object);

    // The stored objects that match, with this context's unsaved inserts, updates and deletes
    // applied, sorted and limited as asked.
    QList<std::shared_ptr<ManagedObject>> fetch(const FetchRequest& request);
    template<typename T>
    QList<std::shared_ptr<T>> fetch(const FetchRequest& request)
    {
        QList<std::shared_ptr<T>> typed;
        for (const auto& object : fetch(request)) {
            if (auto cast = std::dynamic_pointer_cast<T>(object))
                typed.append(std::move(cast));
        }
        return typed;
    }

    // What fetch gives, as the objects' values. While no object of the entity has unsaved
    // changes here, they come straight from the store's rows, and no object is made or
    // registered: cheaper for reading many objects only to copy their values out.
    QList<ObjectValues> fetchValues(const FetchRequest& request);
    // What fetchValues gives, lent to `each` one object at a time rather than kept in a list:
    // for reading many objects into records of the caller's own. A request without sort
    // descriptors reads straight from the rows as SQLite steps through them, each value only
    // when `each` asks for it; the values lent last for that call only, and `each` must not
    // use the store.
    void fetchValues(const FetchRequest& request, const std::function<void(const LentValues&)>& each);

    bool hasChanges() const;
    // Writes every change in one SQLite transaction (with a history transaction when the store
    // tracks history). Throws ObjectStoreError; the context then keeps its changes, so that
    // rollback() or a later save can follow.
    void save();
    // Drops every unsaved change.
    void rollback();

    PersistentHistoryResult execute(const PersistentHistoryChangeRequest& request);

private:
    friend class ManagedObject;
    friend class ChangeHub;
    ManagedObjectContext(ConcurrencyType type, std::shared_ptr<PersistentStoreCoordinator> coordinator);

    // Enqueues onto this context's queue, keeping the context alive until then.
    std::function<void(std::function<void()>)> queueEnqueuer();
    void objectDidChange(ManagedObject* object);
    // Throws ObjectStoreError for an entity the model does not have.
    std::shared_ptr<const EntityDescription> requireEntity(const QString& entityName) const;
    std::shared_ptr<ManagedObject> registeredObject(const ManagedObjectID& id) const;
    // The registered object of a stored row, else a new one made by make.
    std::shared_ptr<ManagedObject> materialize(const ManagedObject::Factory& make,
                                               const std::shared_ptr<const EntityDescription>& entity,
                                               const StoredRow& row);
    void mergeChanges(const SavedChanges& changes);
    // On the queue: whether objects are still registered, letting go of the ones gone.
    bool holdsObjects();

    const ConcurrencyType m_type;
    const std::shared_ptr<PersistentStoreCoordinator> m_coordinator;
    std::shared_ptr<SerialQueue> m_queue;
    // Private queue only: what a save elsewhere asks before it wakes this context's queue.
    const std::shared_ptr<MergeInterest> m_mergeInterest;

    mutable QMutex m_configMutex;
    std::optional<QString> m_author;
    MergePolicy m_mergePolicy = MergePolicy::Error;
    bool m_automaticallyMerges = false;
    bool m_deletesInaccessibleFaults = true;

    // Queue-confined.
    QHash<ManagedObjectID, std::weak_ptr<ManagedObject>> m_registered;
    PendingChanges m_pending;
    QSet<ManagedObjectID> m_moved; // marked by ManagedObject::markMoved until the next save or rollback
};

} // namespace Platform
