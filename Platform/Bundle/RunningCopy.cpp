/*
 * Lets one process own a folder and receive the arguments of later starts. A start calls claim()
 * first; if that fails, sendToRunningCopy() connects to the owner's socket and writes the
 * arguments as one line of JSON. The owner's server reads such lines and emits a signal for each
 * list, which needs its event loop to run.
 */
#include "RunningCopy.h"

#include "Containers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace Platform {

namespace {

constexpr int handOverTimeoutMs = 3000;
// The first copy listens right after it takes the lock; a start in between tries again.
constexpr int connectAttempts = 20;
// When each attempt is refused at once, the pauses add up to 20 times 100 ms, so giving up takes
// about two seconds.
constexpr int connectRetryMs = 100;

} // namespace

RunningCopy::RunningCopy(const QString& folder, QObject* parent)
    : QObject(parent)
    , m_folder(folder)
    , m_lock(folder + QStringLiteral("/zorim.lock"))
{
    // A lock is stale only when its process has gone, however long it has been held.
    m_lock.setStaleLockTime(0);
}

RunningCopy::~RunningCopy() = default;

QString RunningCopy::defaultFolder()
{
    // The identifier "com.example.app" leads to the group "group.com.example.app". The main bundle
    // has to be set before this is called, or the copy uses "group.zorim".
    const QString group = QStringLiteral("group.") + Bundle::main().identifier().value_or(QStringLiteral("zorim"));
    return Containers::appGroup(group).value_or(Containers::home());
}

QString RunningCopy::socketPath(const QString& folder)
{
    return folder + QStringLiteral("/zorim.sock");
}

bool RunningCopy::claim()
{
    if (!m_lock.tryLock(0))
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &RunningCopy::acceptStarts);
    // The lock is ours, so a socket file left there belongs to a copy that has ended.
    QLocalServer::removeServer(socketPath(m_folder));
    // A failure to listen does not undo the claim: the lock is held, so this still is the running
    // copy.
    if (!m_server->listen(socketPath(m_folder)))
        qWarning() << "later starts cannot reach this copy:" << m_server->errorString();
    return true;
}

bool RunningCopy::sendToRunningCopy(const QStringList& arguments) const
{
    QLocalSocket socket;
    for (int attempt = 0; attempt < connectAttempts; ++attempt) {
        socket.connectToServer(socketPath(m_folder));
        if (socket.waitForConnected(handOverTimeoutMs))
            break;
        QThread::msleep(connectRetryMs);
    }
    if (socket.state() != QLocalSocket::ConnectedState)
        return false;
    // Compact JSON escapes line breaks inside strings, so the only raw one is the end mark the
    // reader waits for.
    socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact) + '\n');
    const bool sent = socket.waitForBytesWritten(handOverTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

void RunningCopy::acceptStarts()
{
    // One signal may stand for several waiting connections.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // An unfinished line stays in the socket's buffer until more data arrives.
            while (socket->canReadLine()) {
                const QJsonDocument message = QJsonDocument::fromJson(socket->readLine());
                if (!message.isArray())
                    continue;
                QStringList arguments;
                for (const QJsonValue& argument : message.array())
                    arguments << argument.toString();
                emit argumentsReceived(arguments);
            }
        });
    }
}

} // namespace Platform
