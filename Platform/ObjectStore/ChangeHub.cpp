/*
 * Carries what one context saved to the other registered contexts and announces it through the
 * notification center; it also supplies wall-clock and steady time, both replaceable. distribute
 * picks its targets from the table that addContext and removeContext keep, then queues a merge on
 * each target's own queue. One mutex guards the table and both clocks, and is released before
 * queues, notifications or clock functions are called.
 */
#include "ChangeHub.h"
#include "ManagedObjectContext.h"
#include "MergeInterest.h"
#include "PersistentStoreCoordinator.h"
#include "SerialQueue.h"

#include <NotificationCenter.h>

namespace Platform {

void ChangeHub::addContext(const ManagedObjectContext* key, std::weak_ptr<ManagedObjectContext> context,
                           std::shared_ptr<SerialQueue> queue, std::shared_ptr<const MergeInterest> interest)
{
    QMutexLocker locker(&m_mutex);
    m_contexts.insert(key, {std::move(context), std::move(queue), std::move(interest)});
}

void ChangeHub::removeContext(const ManagedObjectContext* key)
{
    std::shared_ptr<SerialQueue> queue; // let go of outside the lock
    QMutexLocker locker(&m_mutex);
    queue = m_contexts.take(key).queue;
    locker.unlock();
}

void ChangeHub::distribute(const SavedChanges& changes, const ManagedObjectContext* origin)
{
    if (changes.changes.isEmpty())
        return;
    // Entries are copied out so that queueing runs without the mutex; the copied shared pointer
    // keeps a queue alive if removeContext runs meanwhile.
    QList<Entry> targets;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = m_contexts.cbegin(); it != m_contexts.cend(); ++it) {
            // Asked after the save's commit: a context that holds nothing and runs no work now
            // reads what the save wrote when it next reads.
            if (it.key() != origin && (!it->interest || it->interest->mayMerge()))
                targets.append(it.value());
        }
    }
    for (const Entry& target : targets) {
        target.queue->async([context = target.context, changes] {
            // Runs later on the target's queue: the context may have ended by then, and its
            // automatic-merge setting is read at that moment, not at the save.
            if (auto live = context.lock(); live && live->automaticallyMergesChangesFromParent())
                live->mergeChanges(changes);
        });
    }
    // After the merges are queued, so that whoever reads on hearing it reads them merged.
    NotificationCenter::defaultCenter().post({PersistentStoreObjectsDidChangeNotification,
                                              m_sender,
                                              {{PersistentStoreChangesKey, QVariant::fromValue(changes)}}});
}

void ChangeHub::postRemoteChange(const QString& storeUrl)
{
    NotificationCenter::defaultCenter().post(
        {PersistentStoreRemoteChangeNotification, m_sender, {{QStringLiteral("storeURL"), storeUrl}}});
}

void ChangeHub::setClock(std::function<QDateTime()> now)
{
    QMutexLocker locker(&m_mutex);
    m_clock = std::move(now);
}

QDateTime ChangeHub::now() const
{
    // Copied under the lock and called outside it, so a clock that calls back into the hub does
    // not deadlock. An empty function means the system clock.
    std::function<QDateTime()> clock;
    {
        QMutexLocker locker(&m_mutex);
        clock = m_clock;
    }
    return clock ? clock().toUTC() : QDateTime::currentDateTimeUtc();
}

void ChangeHub::setSteadyClock(std::function<std::chrono::milliseconds()> now)
{
    QMutexLocker locker(&m_mutex);
    m_steadyClock = std::move(now);
}

std::chrono::milliseconds ChangeHub::steadyNow() const
{
    std::function<std::chrono::milliseconds()> clock;
    {
        QMutexLocker locker(&m_mutex);
        clock = m_steadyClock;
    }
    if (clock)
        return clock();
    // Counts from an arbitrary start, so differences between two readings are what carry meaning.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace Platform
