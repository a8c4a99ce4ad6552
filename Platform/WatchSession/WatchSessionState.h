#pragma once

#include "WatchSession.h"

#include <QMutex>

namespace Platform {

// What the session shares between the callers' threads and its own: the watch's
// state, the delegate, and the way onto the session thread. Guarded by one mutex
// that is never held while other code runs.
class WatchSessionState
{
public:
    WatchSessionState(const QString& socketPath, bool supported);

    const QString socketPath;
    const bool supported;

    WatchSession::ActivationState activation() const;
    void setActivation(WatchSession::ActivationState activation);

    struct Watch
    {
        bool paired = false;
        bool appInstalled = false;
        bool reachable = false;
    };
    Watch watch() const;
    void setWatch(const Watch& watch);

    std::shared_ptr<WatchSessionDelegate> delegate() const;
    void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate);

    // Runs the work on the session thread; dropped once the session is gone.
    void post(std::function<void(WatchSessionLink&)> work);
    void attach(WatchSessionLink* link);
    void detach();

private:
    mutable QMutex m_mutex;
    WatchSession::ActivationState m_activation = WatchSession::ActivationState::notActivated;
    Watch m_watch;
    std::weak_ptr<WatchSessionDelegate> m_delegate;
    WatchSessionLink* m_link = nullptr;
};

} // namespace Platform
