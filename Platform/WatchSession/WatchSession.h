#pragma once

#include "WatchSessionExport.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class QThread;

namespace Platform {

class WatchSessionDelegate;
class WatchSessionLink;
class WatchSessionState;

// Stands for the platform's watch session: the phone's end of the link to a paired
// watch. The session listens on a local socket; a watch is paired while a client
// (see WatchPeer) is connected to it and tells the session whether its app is
// installed and reachable. Messages are dictionaries of property-list values
// (text, Boolean, number, byte data, lists and dictionaries of them).
//
// Every operation may be called on any thread. Delegate callbacks and the reply and
// error handlers run on the session's own thread. Whatever the watch sends is
// checked before it reaches the delegate; a malformed frame is dropped, and a request
// that cannot be read or answered is answered with a failure. Nothing longer than the
// link carries is ever sent.
class PLATFORM_WATCHSESSION_EXPORT WatchSession
{
public:
    enum class ActivationState { notActivated = 0, inactive = 1, activated = 2 };

    using Message = QVariantMap;
    using ReplyHandler = std::function<void(const Message& reply)>;
    using ErrorHandler = std::function<void(const QString& error)>;

    // The program's session, listening in its application group's container. It ends with the
    // application object; what is asked of it later is dropped.
    static std::shared_ptr<WatchSession> defaultSession();

    explicit WatchSession(const QString& socketPath, bool supported = true);
    ~WatchSession();
    WatchSession(const WatchSession&) = delete;
    WatchSession& operator=(const WatchSession&) = delete;

    // Whether this device can have a watch at all; an unsupported session never activates.
    bool isSupported() const;
    QString socketPath() const;

    // The session keeps the delegate weakly.
    void setDelegate(std::weak_ptr<WatchSessionDelegate> delegate);

    // Starts listening for the watch; the delegate hears the outcome.
    void activate();

    ActivationState activationState() const;
    bool isPaired() const;
    bool isWatchAppInstalled() const;
    bool isReachable() const;

    // An interactive message, delivered only while the watch is reachable; otherwise,
    // when the payload holds a value that is no property-list value or is longer than
    // the link carries, or when the watch answers with a failure, the error handler is
    // called. The reply handler receives the watch's answer.
    void sendMessage(const Message& message, ReplyHandler replyHandler = {}, ErrorHandler errorHandler = {});

    // Queues the dictionary for delivery in order whenever a watch is connected.
    // Returns false, queueing nothing, when it holds a value that is no property-list value
    // or is longer than the link carries.
    bool transferUserInfo(const Message& userInfo);

private:
    // Stops the link and joins its thread; later calls are dropped.
    void end();
    static void endDefaultSession();

    std::shared_ptr<WatchSessionState> m_state;
    QThread* m_thread;
    QPointer<WatchSessionLink> m_link;
};

} // namespace Platform
