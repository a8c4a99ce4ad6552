#pragma once

#include "WatchSession.h"

#include <optional>

namespace Platform {

// What the watch session tells its delegate, always on the session's thread.
class WatchSessionDelegate
{
public:
    virtual ~WatchSessionDelegate() = default;

    virtual void sessionActivationDidComplete(WatchSession& session, WatchSession::ActivationState state,
                                              const std::optional<QString>& error) = 0;
    // Another watch took the place of the paired one: the session becomes inactive,
    // then deactivated, and waits for activate() to serve the new watch.
    virtual void sessionDidBecomeInactive(WatchSession& session) = 0;
    virtual void sessionDidDeactivate(WatchSession& session) = 0;
    // Pairing or the installation of the watch app changed.
    virtual void sessionWatchStateDidChange(WatchSession&) { }
    virtual void sessionDidReceiveMessage(WatchSession&, const WatchSession::Message&) { }
    // The reply handler may be called once, on any thread.
    virtual void sessionDidReceiveMessage(WatchSession&, const WatchSession::Message&, WatchSession::ReplyHandler) { }
    virtual void sessionDidReceiveUserInfo(WatchSession&, const WatchSession::Message&) { }
};

} // namespace Platform
