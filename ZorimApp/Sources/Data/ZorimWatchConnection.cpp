/*
 * Turns commands into messages for the watch and answers the ones the watch sends. A push enters
 * at sendCommand(), which takes the dependency under the mutex, builds the message from its
 * repository and picks one of two transports by reachability. A request enters at the session
 * callback that has a reply handler and goes on to handleReceiveMessageFromWatchApp(). Both paths
 * put commands into m_commandQueue while no dependency is set, and setWatchDependency() sends them
 * later through sendCommand().
 */
#include "ZorimWatchConnection.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/ZorimWatchDependencyProtocol.h"

#include <QDebug>
#include <cstdio>

namespace {

using Platform::WatchSession;

const QString typeName = QStringLiteral("ZorimWatchConnection");

// The connection's debug lines go to the standard output.
void printLine(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    // Flushed line by line, since standard output is usually buffered when it is not a terminal.
    std::fflush(stdout);
}

QString dump(const WatchSession::Message& message)
{
    QString text;
    // The temporary QDebug is destroyed at the end of this statement, so the text is complete
    // before it is returned.
    QDebug(&text).nospace() << message;
    return text;
}

QString key(ZorimWatchConnection::MessageKey messageKey)
{
    return ZorimWatchConnection::rawValue(messageKey);
}

std::optional<QByteArray> listData(const std::optional<QList<WatchTodoModel>>& list)
{
    // An unreadable list stays none, while an empty one is still encoded: the two must not look
    // alike to the watch.
    if (!list)
        return std::nullopt;
    return WatchTodoModel::encodeList(*list);
}

// Holds the connection until the store has answered, then tells the watch.
QCoro::Task<> storeUpdate(std::shared_ptr<ZorimWatchConnection> connection, WatchTodoModel record,
                          WatchSession::ReplyHandler replyHandler)
{
    // Stays false when the dependency was cleared after the request came in, so the watch gets an
    // answer either way. The parameters are taken by value because the coroutine outlives the call
    // that started it.
    bool stored = false;
    if (const auto dependency = connection->watchDependency())
        stored = co_await dependency->repository()->updateTodo(record);
    replyHandler({{key(ZorimWatchConnection::MessageKey::updateResult), stored}});
}

} // namespace

QString ZorimWatchConnection::rawValue(MessageKey messageKey)
{
    switch (messageKey) {
    case MessageKey::command:
        return QStringLiteral("command");
    case MessageKey::todayTodoList:
        return QStringLiteral("todayTodoList");
    case MessageKey::somedayTodoList:
        return QStringLiteral("somedayTodoList");
    case MessageKey::showsSomedayTodoUpside:
        return QStringLiteral("showsSomedayTodoUpside");
    case MessageKey::todoForUpdate:
        return QStringLiteral("todoForUpdate");
    case MessageKey::updateResult:
        return QStringLiteral("updateResult");
    }
    // There is no default label, so the compiler can point out a new enumerator that has no text
    // yet.
    Q_UNREACHABLE();
}

QString ZorimWatchConnection::rawValue(Command command)
{
    switch (command) {
    case Command::fetchTodoList:
        return QStringLiteral("fetchTodoList");
    case Command::updateTodo:
        return QStringLiteral("updateTodo");
    case Command::updateSomedayTodoList:
        return QStringLiteral("updateSomedayTodoList");
    case Command::updateTodayTodoList:
        return QStringLiteral("updateTodayTodoList");
    case Command::updateShowsSomedayTodoUpside:
        return QStringLiteral("updateShowsSomedayTodoUpside");
    }
    Q_UNREACHABLE();
}

std::optional<ZorimWatchConnection::Command> ZorimWatchConnection::commandFromRawValue(const QString& text)
{
    // Searches by rawValue(), so both directions share one set of texts. A command added to the
    // enum must be added to this list too, or its text is not recognised. The match is exact,
    // including case.
    for (Command command : {Command::fetchTodoList, Command::updateTodo, Command::updateSomedayTodoList,
                            Command::updateTodayTodoList, Command::updateShowsSomedayTodoUpside}) {
        if (rawValue(command) == text)
            return command;
    }
    return std::nullopt;
}

std::shared_ptr<ZorimWatchConnection> ZorimWatchConnection::create(std::shared_ptr<WatchSession> session)
{
    // The constructor is private, which rules out make_shared. The shared pointer must exist
    // first, because the delegate is passed as one and shared_from_this() relies on it later.
    std::shared_ptr<ZorimWatchConnection> connection(new ZorimWatchConnection(std::move(session)));
    if (connection->m_session->isSupported()) {
        printLine(QStringLiteral("session.activate()"));
        // Set before activate(), so that the delegate is in place when the activation reports
        // back.
        connection->m_session->setDelegate(connection);
        connection->m_session->activate();
    }
    return connection;
}

ZorimWatchConnection::ZorimWatchConnection(std::shared_ptr<WatchSession> session)
    : m_session(std::move(session))
{
}

bool ZorimWatchConnection::isActivated() const
{
    // Asked of the session anew on each call, so the answer holds only for the moment; the senders
    // ask again right before they hand a message over.
    return m_session->isSupported() && m_session->isWatchAppInstalled()
        && m_session->activationState() == WatchSession::ActivationState::activated && m_session->isPaired();
}

std::shared_ptr<ZorimWatchDependencyProtocol> ZorimWatchConnection::watchDependency() const
{
    // The caller gets its own shared pointer, which keeps the dependency alive even if another
    // thread replaces it meanwhile.
    QMutexLocker lock(&m_mutex);
    return m_watchDependency;
}

void ZorimWatchConnection::setWatchDependency(std::shared_ptr<ZorimWatchDependencyProtocol> dependency)
{
    {
        // The inner scope releases the mutex before dequeueCommand(), which locks it again; QMutex
        // is not recursive by default, so holding it here would deadlock.
        QMutexLocker lock(&m_mutex);
        m_watchDependency = std::move(dependency);
    }
    dequeueCommand();
}

std::optional<ZorimWatchConnection::Command> ZorimWatchConnection::takeQueuedCommand()
{
    QMutexLocker lock(&m_mutex);
    // Without a dependency the queue is left alone. Otherwise sendCommand() would append the
    // command again and the loop in dequeueCommand() would not end.
    if (!m_watchDependency || m_commandQueue.isEmpty())
        return std::nullopt;
    return m_commandQueue.takeFirst();
}

void ZorimWatchConnection::dequeueCommand()
{
    // Commands leave one at a time in the order they came. If the session stops being activated
    // between two of them, the rest stay queued for the next assignment of a dependency.
    while (isActivated()) {
        const auto command = takeQueuedCommand();
        if (!command)
            return;
        sendCommand(*command);
    }
}

void ZorimWatchConnection::sendCommand(Command command)
{
    if (!isActivated())
        return;
    Dependency dependency;
    {
        QMutexLocker lock(&m_mutex);
        // The check and the append share one lock with setWatchDependency(): a dependency set at
        // the same moment is either seen here or finds the command already in the queue.
        if (!m_watchDependency) {
            m_commandQueue.append(command);
            return;
        }
        dependency = m_watchDependency;
    }
    // This command travels from the watch to the phone only, so there is nothing to push.
    if (command == Command::updateTodo)
        return;
    std::optional<bool> shows;
    if (command == Command::updateShowsSomedayTodoUpside) {
        // Read before the lock is taken, so the repository is not called with the mutex held.
        shows = showsSomedayTodoUpside(dependency);
        QMutexLocker lock(&m_mutex);
        // Skips a setting equal to the last one recorded. The record starts as none, so a first
        // false still differs and goes out, while a second false stops here. Comparing and
        // recording under one lock keeps two threads from both passing with the same value.
        if (m_lastSendShowsSomedayTodoUpside == shows)
            return;
        m_lastSendShowsSomedayTodoUpside = shows;
    }
    const bool reachable = m_session->isReachable();
    // The setting goes out as the value compared above, not read a second time, so the record
    // matches the message. The other commands build theirs from the store.
    const auto built = shows
        ? Message{{key(MessageKey::command), rawValue(command)}, {key(MessageKey::showsSomedayTodoUpside), *shows}}
        : message(command, dependency);
    if (!built)
        return;
    if (reachable)
        sendMessage(*built);
    else
        transferUserInfo(*built);
}

bool ZorimWatchConnection::showsSomedayTodoUpside(const Dependency& dependency)
{
    return dependency && dependency->repository()->showsSomedayTodoUpside();
}

ZorimWatchConnection::Message ZorimWatchConnection::fetchedTodoListMessage(const Dependency& dependency)
{
    Message message{{key(MessageKey::command), rawValue(Command::fetchTodoList)},
                    {key(MessageKey::showsSomedayTodoUpside), showsSomedayTodoUpside(dependency)}};
    if (!dependency)
        return message;
    // A list that cannot be read leaves its key out; the other list and the setting are still
    // sent.
    if (const auto data = listData(dependency->repository()->somedayTodoList()))
        message.insert(key(MessageKey::somedayTodoList), *data);
    if (const auto data = listData(dependency->repository()->todayTodoList()))
        message.insert(key(MessageKey::todayTodoList), *data);
    return message;
}

std::optional<ZorimWatchConnection::Message> ZorimWatchConnection::message(Command command,
                                                                           const Dependency& dependency)
{
    switch (command) {
    case Command::fetchTodoList:
        return fetchedTodoListMessage(dependency);
    case Command::updateSomedayTodoList: {
        const auto data = listData(dependency->repository()->somedayTodoList());
        if (!data)
            return std::nullopt;
        return Message{{key(MessageKey::command), rawValue(command)}, {key(MessageKey::somedayTodoList), *data}};
    }
    case Command::updateTodayTodoList: {
        const auto data = listData(dependency->repository()->todayTodoList());
        if (!data)
            return std::nullopt;
        return Message{{key(MessageKey::command), rawValue(command)}, {key(MessageKey::todayTodoList), *data}};
    }
    case Command::updateShowsSomedayTodoUpside:
    case Command::updateTodo:
        // No list belongs to these two: sendCommand() builds the setting's message itself and
        // stops updateTodo before it gets here.
        return std::nullopt;
    }
    Q_UNREACHABLE();
}

void ZorimWatchConnection::sendMessage(const Message& message)
{
    const QString line = QStringLiteral("[ZorimWatchConnection] sendMessage: ") + dump(message);
    // Printed once before the check and once after it, so a single line in the output means the
    // message was dropped here and a pair means it went to the session.
    printLine(line);
    if (!isActivated())
        return;
    printLine(line);
    // The reply handler is empty because a push expects no answer. The error callback captures
    // nothing of the connection, so it does not depend on its lifetime.
    m_session->sendMessage(message, {}, [](const QString& error) {
        ZRLog::e(QStringLiteral("sendMessage error ") + error, Logger::default_(), typeName);
    });
}

void ZorimWatchConnection::transferUserInfo(const Message& message)
{
    const QString line = QStringLiteral("[ZorimWatchConnection] transferUserInfo: ") + dump(message);
    printLine(line);
    if (!isActivated())
        return;
    printLine(line);
    if (!m_session->transferUserInfo(message))
        ZRLog::e(QStringLiteral("transferUserInfo refused: the list is longer than the link carries"),
                 Logger::default_(), typeName);
}

void ZorimWatchConnection::sessionActivationDidComplete(WatchSession&, WatchSession::ActivationState state,
                                                        const std::optional<QString>&)
{
    printLine(QStringLiteral("[ZorimWatchConnection] app activationState: %1").arg(int(state)));
}

void ZorimWatchConnection::sessionDidBecomeInactive(WatchSession&)
{
    printLine(QStringLiteral("[ZorimWatchConnection] app sessionDidBecomeInactive"));
}

void ZorimWatchConnection::sessionDidDeactivate(WatchSession& session)
{
    printLine(QStringLiteral("[ZorimWatchConnection] app sessionDidDeactivate"));
    // Activates the session again, since isActivated() holds back every push until it is
    // activated.
    session.activate();
}

void ZorimWatchConnection::sessionWatchStateDidChange(WatchSession&)
{
    printLine(QStringLiteral("[ZorimWatchConnection] app sessionWatchStateDidChange"));
}

void ZorimWatchConnection::sessionDidReceiveMessage(WatchSession&, const Message&)
{
    printLine(QStringLiteral("!!! didReceiveMessage"));
}

void ZorimWatchConnection::sessionDidReceiveMessage(WatchSession&, const Message& message,
                                                    WatchSession::ReplyHandler replyHandler)
{
    printLine(QStringLiteral("!!! didReceiveMessage, replyHandler"));
    const QVariant text = message.value(key(MessageKey::command));
    // The type is checked first because toString() would also convert other types, such as a
    // number, to text.
    const auto command =
        text.metaType() == QMetaType::fromType<QString>() ? commandFromRawValue(text.toString()) : std::nullopt;
    // A request that is no command gets no reply at all: the watch's own wait ends it.
    if (!command)
        return;
    handleReceiveMessageFromWatchApp(*command, message, std::move(replyHandler));
}

void ZorimWatchConnection::sessionDidReceiveUserInfo(WatchSession&, const Message&)
{
}

void ZorimWatchConnection::handleReceiveMessageFromWatchApp(Command command, const Message& message,
                                                            WatchSession::ReplyHandler replyHandler)
{
    Dependency dependency;
    {
        // Taking the dependency and queueing the command happen under one lock, so a dependency
        // set meanwhile cannot miss the command. updateTodo is not queued: the queue holds
        // commands only, and its record would be lost.
        QMutexLocker lock(&m_mutex);
        dependency = m_watchDependency;
        // Without a dependency a request for the lists is answered once one is set.
        if (!dependency && command != Command::updateTodo)
            m_commandQueue.append(command);
    }
    const Message refused{{key(MessageKey::updateResult), false}};
    switch (command) {
    case Command::fetchTodoList:
        // Without a dependency the watch gets an empty reply now, and the lists follow as a push
        // once the queue is sent.
        replyHandler(dependency ? fetchedTodoListMessage(dependency) : Message());
        return;
    case Command::updateTodo: {
        const QVariant data = message.value(key(MessageKey::todoForUpdate));
        const auto record = data.metaType() == QMetaType::fromType<QByteArray>()
            ? WatchTodoModel::decode(data.toByteArray())
            : std::nullopt;
        // An update that cannot be stored is refused at once, so the watch does not wait for a
        // result.
        if (!dependency || !record) {
            replyHandler(refused);
            return;
        }
        // The task is not awaited. The coroutine holds the connection, the record and the reply
        // handler itself and replies when the store is done.
        storeUpdate(shared_from_this(), *record, std::move(replyHandler));
        return;
    }
    case Command::updateSomedayTodoList:
    case Command::updateTodayTodoList:
    case Command::updateShowsSomedayTodoUpside:
        // These commands name pushes by the phone, so the reply carries no data.
        replyHandler({});
        return;
    }
}
