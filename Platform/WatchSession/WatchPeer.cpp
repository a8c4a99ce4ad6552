#include "WatchPeer.h"
#include "WatchWire.h"

#include <QLocalSocket>

namespace Platform {

WatchPeer::WatchPeer(QObject* parent)
    : QObject(parent)
    , m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &WatchPeer::readFrames);
    connect(m_socket, &QLocalSocket::disconnected, this, &WatchPeer::disconnected);
}

WatchPeer::~WatchPeer() = default;

bool WatchPeer::connectToPhone(const QString& socketPath, bool appInstalled, bool reachable)
{
    m_socket->connectToServer(socketPath);
    if (!m_socket->waitForConnected(5000))
        return false;
    setState(appInstalled, reachable);
    return true;
}

void WatchPeer::disconnectFromPhone()
{
    m_socket->disconnectFromServer();
}

bool WatchPeer::isConnected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

void WatchPeer::setState(bool appInstalled, bool reachable)
{
    write({{QStringLiteral("kind"), QStringLiteral("state")},
           {QStringLiteral("appInstalled"), appInstalled},
           {QStringLiteral("reachable"), reachable}});
}

void WatchPeer::sendMessage(const Message& message, ReplyHandler replyHandler)
{
    QJsonObject envelope{{QStringLiteral("kind"), QStringLiteral("message")},
                         {QStringLiteral("payload"), WatchWire::encodePayload(message).value_or(QJsonObject())}};
    if (replyHandler) {
        const qint64 id = m_nextId++;
        envelope.insert(QStringLiteral("id"), id);
        m_pendingReplies.insert(id, std::move(replyHandler));
    }
    write(envelope);
}

void WatchPeer::transferUserInfo(const Message& userInfo)
{
    write({{QStringLiteral("kind"), QStringLiteral("userInfo")},
           {QStringLiteral("payload"), WatchWire::encodePayload(userInfo).value_or(QJsonObject())}});
}

void WatchPeer::sendRawBytes(const QByteArray& bytes)
{
    m_socket->write(bytes);
    m_socket->flush();
}

void WatchPeer::setReplyProvider(std::function<Message(const Message&)> provider)
{
    m_replyProvider = std::move(provider);
}

void WatchPeer::write(const QJsonObject& envelope)
{
    // Like the phone, the watch never sends what the other end must refuse.
    if (const auto frame = WatchWire::frame(envelope)) {
        m_socket->write(*frame);
        m_socket->flush();
    }
}

void WatchPeer::readFrames()
{
    m_buffer += m_socket->readAll();
    const auto frames = WatchWire::takeFrames(m_buffer);
    if (!frames) {
        m_socket->abort();
        return;
    }
    for (const QByteArray& body : *frames) {
        const auto envelope = WatchWire::envelope(body);
        if (!envelope)
            continue;
        const QString kind = envelope->value(QStringLiteral("kind")).toString();
        const QJsonValue error = envelope->value(QStringLiteral("error"));
        if (kind == QLatin1String("reply") && error.isString()) {
            if (const auto id = WatchWire::messageId(envelope->value(QStringLiteral("id")))) {
                m_pendingReplies.remove(*id);
                emit replyFailed(*id, error.toString());
            }
            continue;
        }
        const auto payload = WatchWire::decodePayload(envelope->value(QStringLiteral("payload")));
        if (!payload)
            continue;
        const auto id = WatchWire::messageId(envelope->value(QStringLiteral("id")));
        if (kind == QLatin1String("message")) {
            m_messages.append(*payload);
            if (id) {
                const Message reply = m_replyProvider ? m_replyProvider(*payload) : Message();
                write({{QStringLiteral("kind"), QStringLiteral("reply")},
                       {QStringLiteral("id"), *id},
                       {QStringLiteral("payload"), WatchWire::encodePayload(reply).value_or(QJsonObject())}});
            }
            emit messageReceived(*payload);
        } else if (kind == QLatin1String("userInfo")) {
            m_userInfos.append(*payload);
            emit userInfoReceived(*payload);
        } else if (kind == QLatin1String("reply") && id && m_pendingReplies.contains(*id)) {
            m_pendingReplies.take (*id)(*payload);
        }
    }
}

} // namespace Platform
