#pragma once

#include "WatchSession.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;

namespace Platform {

class WatchSessionDelegate;
class WatchSessionState;

// The session's side of the socket, living on the session thread: it accepts the
// watch, reads its frames and calls the delegate.
class WatchSessionLink : public QObject
{
public:
    WatchSessionLink(WatchSession& session, std::shared_ptr<WatchSessionState> state);

    void activate();
    void send(const QJsonObject& payload, WatchSession::ReplyHandler replyHandler,
              WatchSession::ErrorHandler errorHandler);
    // A user-info frame, sent in order whenever a watch is connected.
    void transfer(const QByteArray& frame);
    void reply(const QPointer<QLocalSocket>& peer, qint64 id, const QJsonObject& payload);
    void replyFailure(const QPointer<QLocalSocket>& peer, qint64 id, const QString& error);

private:
    void acceptPeers();
    void readFrames();
    void handle(const QJsonObject& envelope);
    void receiveMessage(const QJsonObject& envelope);
    void dropPeer(const QString& reason);
    void forgetPeer(const QString& reason);
    void deliverTransfers();
    bool isActivated() const;
    std::shared_ptr<WatchSessionDelegate> delegate() const;

    WatchSession& m_session;
    std::shared_ptr<WatchSessionState> m_state;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_peer = nullptr;
    QByteArray m_buffer;

    struct PendingReply
    {
        WatchSession::ReplyHandler reply;
        WatchSession::ErrorHandler error;
    };
    QHash<qint64, PendingReply> m_pendingReplies;
    qint64 m_nextId = 1;
    QList<QByteArray> m_outstandingTransfers;
};

} // namespace Platform
