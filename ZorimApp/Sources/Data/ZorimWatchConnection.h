#pragma once

#include "WatchTodoModel.h"
#include "ZorimAppExport.h"

#include "WatchSession.h"
#include "WatchSessionDelegate.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class ZorimWatchDependencyProtocol;

// The phone's end of the link to the paired watch. It pushes today's to-dos, the
// someday list and the someday-on-top setting, answers the watch's requests for the
// lists, and stores the completion of a to-do the user changed on the watch.
// Commands wait in a queue until the watch dependency is set.
//
// Called on the main thread, on the providers' context queues and on the session's
// thread; its own state is guarded, and no lock is held while the store or the
// session is called.
class ZORIM_APP_EXPORT ZorimWatchConnection : public Platform::WatchSessionDelegate,
                                              public std::enable_shared_from_this<ZorimWatchConnection>
{
public:
    using TodoModel = WatchTodoModel;

    // The keys of a message; the text of each is its name.
    enum class MessageKey {
        command,
        todayTodoList,
        somedayTodoList,
        showsSomedayTodoUpside,
        todoForUpdate,
        updateResult
    };
    static QString rawValue(MessageKey key);

    enum class Command {
        fetchTodoList,
        updateTodo,
        updateSomedayTodoList,
        updateTodayTodoList,
        updateShowsSomedayTodoUpside,
    };
    static QString rawValue(Command command);
    static std::optional<Command> commandFromRawValue(const QString& text);

    // Becomes the session's delegate and starts its activation when the device
    // supports a watch.
    static std::shared_ptr<ZorimWatchConnection>
    create(std::shared_ptr<Platform::WatchSession> session = Platform::WatchSession::defaultSession());

    // A paired watch with the app installed, on an activated session.
    bool isActivated() const;

    std::shared_ptr<ZorimWatchDependencyProtocol> watchDependency() const;
    // Every assignment, also of the dependency already held, sends the queued commands
    // while the session is activated.
    void setWatchDependency(std::shared_ptr<ZorimWatchDependencyProtocol> dependency);

    // Pushes what the command names: as a message when the watch is reachable, else
    // as a user-info transfer. Dropped while not activated; queued while no dependency.
    void sendCommand(Command command);

    void sessionActivationDidComplete(Platform::WatchSession& session, Platform::WatchSession::ActivationState state,
                                      const std::optional<QString>& error) override;
    void sessionDidBecomeInactive(Platform::WatchSession& session) override;
    void sessionDidDeactivate(Platform::WatchSession& session) override;
    void sessionWatchStateDidChange(Platform::WatchSession& session) override;
    void sessionDidReceiveMessage(Platform::WatchSession& session,
                                  const Platform::WatchSession::Message& message) override;
    void sessionDidReceiveMessage(Platform::WatchSession& session, const Platform::WatchSession::Message& message,
                                  Platform::WatchSession::ReplyHandler replyHandler) override;
    void sessionDidReceiveUserInfo(Platform::WatchSession& session,
                                   const Platform::WatchSession::Message& userInfo) override;

private:
    using Message = Platform::WatchSession::Message;
    using Dependency = std::shared_ptr<ZorimWatchDependencyProtocol>;

    explicit ZorimWatchConnection(std::shared_ptr<Platform::WatchSession> session);

    void dequeueCommand();
    std::optional<Command> takeQueuedCommand();
    void sendMessage(const Message& message);
    void transferUserInfo(const Message& message);
    void handleReceiveMessageFromWatchApp(Command command, const Message& message,
                                          Platform::WatchSession::ReplyHandler replyHandler);

    // A list message, or none when the list cannot be read.
    static std::optional<Message> message(Command command, const Dependency& dependency);
    static Message fetchedTodoListMessage(const Dependency& dependency);
    static bool showsSomedayTodoUpside(const Dependency& dependency);

    const std::shared_ptr<Platform::WatchSession> m_session;

    mutable QMutex m_mutex;
    QList<Command> m_commandQueue;
    Dependency m_watchDependency;
    std::optional<bool> m_lastSendShowsSomedayTodoUpside;
};
