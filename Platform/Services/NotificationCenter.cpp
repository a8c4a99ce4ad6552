#include "NotificationCenter.h"

#include <algorithm>

namespace Platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never destroyed: an observer may let go of its registration from a thread that ends
    // after exit has destroyed the statics.
    static NotificationCenter* const center = new NotificationCenter;
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name, const void* sender, Handler handler,
                                                               const void* owner)
{
    QMutexLocker locker(&m_mutex);
    const ObserverId id = m_nextId++;
    m_registrations.push_back({id, name, sender, owner, std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    QMutexLocker locker(&m_mutex);
    std::erase_if(m_registrations, [id](const Registration& r) { return r.id == id; });
}

void NotificationCenter::removeObservers(const void* owner)
{
    if (!owner)
        return;
    QMutexLocker locker(&m_mutex);
    std::erase_if(m_registrations, [owner](const Registration& r) { return r.owner == owner; });
}

void NotificationCenter::post(const Notification& notification)
{
    std::vector<Handler> matching;
    {
        QMutexLocker locker(&m_mutex);
        for (const Registration& r : m_registrations) {
            if (r.name == notification.name && (!r.sender || r.sender == notification.sender))
                matching.push_back(r.handler);
        }
    }
    for (const Handler& handler : matching)
        handler(notification);
}

} // namespace Platform
