#include "WatchSessionLink.h"
#include "WatchSessionDelegate.h"
#include "WatchSessionState.h"
#include "WatchWire.h"
#include "PrivateFiles.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <atomic>

Q_LOGGING_CATEGORY(watchSessionLog, "zorim.platform.watch")

namespace Platform {

using ActivationState = WatchSession::ActivationState;

WatchSessionLink::WatchSessionLink(WatchSession& session, std::shared_ptr<WatchSessionState> state)
    : m_session(session)
    , m_state(std::move(state))
{
}

bool WatchSessionLink::isActivated() const
{
    return m_state->activation() == ActivationState::activated;
}

std::shared_ptr<WatchSessionDelegate> WatchSessionLink::delegate() const
{
    return m_state->delegate();
}

void WatchSessionLink::activate()
{
    if (!m_state->supported)
        return;
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &WatchSessionLink::acceptPeers);
        PrivateFiles::makeFolder(QFileInfo(m_state->socketPath).absolutePath());
        QLocalServer::removeServer(m_state->socketPath);
        if (!m_server->listen(m_state->socketPath)) {
            const QString error = m_server->errorString();
            delete m_server;
            m_server = nullptr;
            if (auto d = delegate())
                d->sessionActivationDidComplete(m_session, ActivationState::notActivated, error);
            return;
        }
    }
    m_state->setActivation(ActivationState::activated);
    if (auto d = delegate())
        d->sessionActivationDidComplete(m_session, ActivationState::activated, std::nullopt);
    deliverTransfers();
}

void WatchSessionLink::acceptPeers()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const bool replacesWatch = m_peer != nullptr;
        if (replacesWatch)
            dropPeer(QStringLiteral("Another watch was paired."));
        m_peer = socket;
        connect(socket, &QLocalSocket::readyRead, this, &WatchSessionLink::readFrames);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (socket != m_peer)
                return;
            forgetPeer(QStringLiteral("The watch disconnected."));
            if (isActivated())
                if (auto d = delegate())
                    d->sessionWatchStateDidChange(m_session);
        });
        m_state->setWatch({.paired = true});
        if (isActivated()) {
            if (replacesWatch) {
                m_state->setActivation(ActivationState::inactive);
                if (auto d = delegate())
                    d->sessionDidBecomeInactive(m_session);
                m_state->setActivation(ActivationState::notActivated);
                if (auto d = delegate())
                    d->sessionDidDeactivate(m_session);
            } else if (auto d = delegate()) {
                d->sessionWatchStateDidChange(m_session);
            }
        }
        deliverTransfers();
        readFrames();
    }
}

void WatchSessionLink::dropPeer(const QString& reason)
{
    m_peer->disconnect(this);
    m_peer->abort();
    forgetPeer(reason);
}

void WatchSessionLink::forgetPeer(const QString& reason)
{
    if (m_peer)
        m_peer->deleteLater();
    m_peer = nullptr;
    m_buffer.clear();
    m_state->setWatch({});
    const auto pending = std::exchange(m_pendingReplies, {});
    for (const PendingReply& waiting : pending)
        if (waiting.error)
            waiting.error(reason);
}

void WatchSessionLink::readFrames()
{
    if (!m_peer)
        return;
    m_buffer += m_peer->readAll();
    const auto frames = WatchWire::takeFrames(m_buffer);
    if (!frames) {
        // A stream that lost its framing cannot be trusted any further.
        dropPeer(QStringLiteral("The watch sent a malformed frame."));
        if (isActivated())
            if (auto d = delegate())
                d->sessionWatchStateDidChange(m_session);
        return;
    }
    QPointer<QLocalSocket> peer = m_peer;
    for (const QByteArray& body : *frames) {
        if (peer != m_peer)
            return;
        if (const auto envelope = WatchWire::envelope(body))
            handle(*envelope);
        else if (const auto id = WatchWire::unreadableRequestId(body))
            replyFailure(peer, *id, QStringLiteral("The message is not UTF-8 JSON."));
    }
}

void WatchSessionLink::handle(const QJsonObject& envelope)
{
    const QString kind = envelope.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("state")) {
        const QJsonValue installed = envelope.value(QStringLiteral("appInstalled"));
        const QJsonValue reachable = envelope.value(QStringLiteral("reachable"));
        if (!installed.isBool() || !reachable.isBool())
            return;
        const bool installChanged = m_state->watch().appInstalled != installed.toBool();
        m_state->setWatch({.paired = true, .appInstalled = installed.toBool(), .reachable = reachable.toBool()});
        if (installChanged && isActivated())
            if (auto d = delegate())
                d->sessionWatchStateDidChange(m_session);
        return;
    }
    if (!isActivated())
        return;
    if (kind == QLatin1String("message")) {
        receiveMessage(envelope);
    } else if (kind == QLatin1String("reply")) {
        const auto id = WatchWire::messageId(envelope.value(QStringLiteral("id")));
        if (!id || !m_pendingReplies.contains(*id))
            return;
        const PendingReply waiting = m_pendingReplies.take(*id);
        const QJsonValue error = envelope.value(QStringLiteral("error"));
        const auto payload = WatchWire::decodePayload(envelope.value(QStringLiteral("payload")));
        if (payload && error.isUndefined())
            waiting.reply(*payload);
        else if (waiting.error)
            waiting.error(error.isString() ? error.toString() : QStringLiteral("The watch's reply cannot be read."));
    } else if (kind == QLatin1String("userInfo")) {
        const auto payload = WatchWire::decodePayload(envelope.value(QStringLiteral("payload")));
        if (!payload)
            return;
        if (auto d = delegate())
            d->sessionDidReceiveUserInfo(m_session, *payload);
    }
}

void WatchSessionLink::receiveMessage(const QJsonObject& envelope)
{
    const bool wantsReply = envelope.contains(QStringLiteral("id"));
    const auto id = WatchWire::messageId(envelope.value(QStringLiteral("id")));
    if (wantsReply && !id)
        return;
    const auto payload = WatchWire::decodePayload(envelope.value(QStringLiteral("payload")));
    auto d = delegate();
    QPointer<QLocalSocket> peer = m_peer;
    // The watch waits for the answer to a request, so one that cannot be handled fails.
    if (!payload || !d) {
        if (id)
            replyFailure(peer, *id,
                         payload ? QStringLiteral("Nobody takes the message.")
                                 : QStringLiteral("The message holds a value that is no property-list value."));
        return;
    }
    if (!id) {
        d->sessionDidReceiveMessage(m_session, *payload);
        return;
    }
    std::weak_ptr<WatchSessionState> state = m_state;
    auto replied = std::make_shared<std::atomic_bool>(false);
    d->sessionDidReceiveMessage(m_session, *payload, [state, peer, id = *id, replied](const QVariantMap& reply) {
        if (replied->exchange(true))
            return;
        const auto session = state.lock();
        if (!session)
            return;
        session->post([peer, id, encoded = WatchWire::encodePayload(reply)](WatchSessionLink& link) {
            if (encoded)
                link.reply(peer, id, *encoded);
            else
                link.replyFailure(peer, id, QStringLiteral("The reply holds a value that is no property-list value."));
        });
    });
}

void WatchSessionLink::reply(const QPointer<QLocalSocket>& peer, qint64 id, const QJsonObject& payload)
{
    // A reply meant for a watch that has gone is not given to its successor.
    if (!peer || peer != m_peer)
        return;
    const auto frame = WatchWire::frame({{QStringLiteral("kind"), QStringLiteral("reply")},
                                         {QStringLiteral("id"), id},
                                         {QStringLiteral("payload"), payload}});
    if (!frame) {
        replyFailure(peer, id, QStringLiteral("The reply is longer than the link carries."));
        return;
    }
    m_peer->write(*frame);
}

void WatchSessionLink::replyFailure(const QPointer<QLocalSocket>& peer, qint64 id, const QString& error)
{
    if (!peer || peer != m_peer)
        return;
    qCWarning(watchSessionLog).noquote() << "Message" << id << "from the watch failed:" << error;
    m_peer->write(*WatchWire::frame(WatchWire::failedReply(id, error)));
}

void WatchSessionLink::send(const QJsonObject& payload, WatchSession::ReplyHandler replyHandler,
                            WatchSession::ErrorHandler errorHandler)
{
    if (!isActivated() || !m_peer || !m_state->watch().reachable) {
        if (errorHandler)
            errorHandler(QStringLiteral("The watch is not reachable."));
        return;
    }
    QJsonObject envelope{{QStringLiteral("kind"), QStringLiteral("message")}, {QStringLiteral("payload"), payload}};
    const qint64 id = replyHandler ? m_nextId++ : 0;
    if (replyHandler)
        envelope.insert(QStringLiteral("id"), id);
    const auto frame = WatchWire::frame(envelope);
    if (!frame) {
        qCWarning(watchSessionLog) << "A message longer than the link carries is not sent";
        if (errorHandler)
            errorHandler(QStringLiteral("The message is longer than the link carries."));
        return;
    }
    if (replyHandler)
        m_pendingReplies.insert(id, {std::move(replyHandler), std::move(errorHandler)});
    m_peer->write(*frame);
}

void WatchSessionLink::transfer(const QByteArray& frame)
{
    m_outstandingTransfers.append(frame);
    deliverTransfers();
}

void WatchSessionLink::deliverTransfers()
{
    if (!isActivated() || !m_peer)
        return;
    for (const QByteArray& frame : std::exchange(m_outstandingTransfers, {}))
        m_peer->write(frame);
}

} // namespace Platform
