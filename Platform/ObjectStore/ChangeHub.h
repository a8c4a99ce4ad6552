#pragma once

#include "SavedChanges.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

class ManagedObjectContext;
class MergeInterest;
class SerialQueue;

// What a coordinator shares with the workers of its stores: the live contexts to merge
// saved changes into, the clock, and the remote-change announcement. Contexts are reached
// only through their queues, so no context is ever kept alive or ended here.
class ChangeHub
{
public:
    explicit ChangeHub(const void* sender)
        : m_sender(sender)
    {
    }

    // A context without interest (the main queue's, used outside its queue's work too) is
    // merged into after every save.
    void addContext(const ManagedObjectContext* key, std::weak_ptr<ManagedObjectContext> context,
                    std::shared_ptr<SerialQueue> queue, std::shared_ptr<const MergeInterest> interest);
    void removeContext(const ManagedObjectContext* key);
    // Merges the changes into every context but origin that merges automatically and may hold
    // something they change, on its queue, then announces them
    // (PersistentStoreObjectsDidChangeNotification).
    void distribute(const SavedChanges& changes, const ManagedObjectContext* origin);
    void postRemoteChange(const QString& storeUrl);

    void setClock(std::function<QDateTime()> now);
    QDateTime now() const;
    // Time as this process measures it, for how long something has lasted: it never goes back
    // and does not follow the wall clock when that is set. The machine's steady clock by default.
    void setSteadyClock(std::function<std::chrono::milliseconds()> now);
    std::chrono::milliseconds steadyNow() const;

private:
    struct Entry
    {
        std::weak_ptr<ManagedObjectContext> context;
        std::shared_ptr<SerialQueue> queue;
        std::shared_ptr<const MergeInterest> interest;
    };

    const void* const m_sender;
    mutable QMutex m_mutex;
    QHash<const ManagedObjectContext*, Entry> m_contexts;
    std::function<QDateTime()> m_clock;
    std::function<std::chrono::milliseconds()> m_steadyClock;
};

} // namespace Platform
