#pragma once

#include "WatchSessionExport.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <functional>

class QLocalSocket;

namespace Platform {

// The watch's end of the link: a client of the phone's watch session, living on the
// thread that made it. It records what the phone sends, answers the phone's messages
// that want a reply, and sends messages and user-info transfers of its own.
class PLATFORM_WATCHSESSION_EXPORT WatchPeer : public QObject
{
    Q_OBJECT

public:
    using Message = QVariantMap;
    using ReplyHandler = std::function<void(const Message& reply)>;

    explicit WatchPeer(QObject* parent = nullptr);
    ~WatchPeer() override;

    // Connects to the session's socket and tells it the app's state; true once connected.
    bool connectToPhone(const QString& socketPath, bool appInstalled = true, bool reachable = true);
    void disconnectFromPhone();
    bool isConnected() const;
    void setState(bool appInstalled, bool reachable);

    // A message that wants a reply when a reply handler is given.
    void sendMessage(const Message& message, ReplyHandler replyHandler = {});
    void transferUserInfo(const Message& userInfo);
    // Writes the bytes unframed and unchecked, as a faulty watch might.
    void sendRawBytes(const QByteArray& bytes);

    // How the watch answers the phone's messages that want a reply; the empty dictionary
    // unless set.
    void setReplyProvider(std::function<Message(const Message&)> provider);

    QList<Message> receivedMessages() const { return m_messages; }
    QList<Message> receivedUserInfos() const { return m_userInfos; }

signals:
    void messageReceived(const QVariantMap& message);
    // The phone could not answer the request with this id.
    void replyFailed(qint64 id, const QString& error);
    void userInfoReceived(const QVariantMap& userInfo);
    void disconnected();

private:
    void readFrames();
    void write(const QJsonObject& envelope);

    QLocalSocket* m_socket;
    QByteArray m_buffer;
    qint64 m_nextId = 1;
    QHash<qint64, ReplyHandler> m_pendingReplies;
    std::function<Message(const Message&)> m_replyProvider;
    QList<Message> m_messages;
    QList<Message> m_userInfos;
};

} // namespace Platform
