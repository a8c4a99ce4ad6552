#include "WatchSessionState.h"
#include "WatchSessionLink.h"

namespace Platform {

WatchSessionState::WatchSessionState(const QString& socketPath, bool supported)
    : socketPath(socketPath)
    , supported(supported)
{
}

WatchSession::ActivationState WatchSessionState::activation() const
{
    QMutexLocker lock(&m_mutex);
    return m_activation;
}

void WatchSessionState::setActivation(WatchSession::ActivationState activation)
{
    QMutexLocker lock(&m_mutex);
    m_activation = activation;
}

WatchSessionState::Watch WatchSessionState::watch() const
{
    QMutexLocker lock(&m_mutex);
    return m_watch;
}

void WatchSessionState::setWatch(const Watch& watch)
{
    QMutexLocker lock(&m_mutex);
    m_watch = watch;
}

std::shared_ptr<WatchSessionDelegate> WatchSessionState::delegate() const
{
    QMutexLocker lock(&m_mutex);
    return m_delegate.lock();
}

void WatchSessionState::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate)
{
    QMutexLocker lock(&m_mutex);
    m_delegate = std::move(delegate);
}

void WatchSessionState::post(std::function<void(WatchSessionLink&)> work)
{
    QMutexLocker lock(&m_mutex);
    if (!m_link)
        return;
    // Posting only queues an event; the work itself runs later, unlocked.
    QMetaObject::invokeMethod(
        m_link, [link = m_link, work = std::move(work)] { work(*link); }, Qt::QueuedConnection);
}

void WatchSessionState::attach(WatchSessionLink* link)
{
    QMutexLocker lock(&m_mutex);
    m_link = link;
}

void WatchSessionState::detach()
{
    QMutexLocker lock(&m_mutex);
    m_link = nullptr;
}

} // namespace Platform
