#include "WatchSession.h"
#include "WatchSessionLink.h"
#include "WatchSessionState.h"
#include "WatchWire.h"

#include "Bundle.h"
#include "Containers.h"
#include "OrphanedThreads.h"

#include <QCoreApplication>
#include <QThread>

namespace Platform {

std::shared_ptr<WatchSession> WatchSession::defaultSession()
{
    static const std::shared_ptr<WatchSession> session = [] {
        const QString group = QStringLiteral("group.") + Bundle::main().identifier().value_or(QStringLiteral("zorim"));
        const QString folder = Containers::appGroup(group).value_or(Containers::home());
        // While the application object lives, its events run, so the link ends on its own thread.
        qAddPostRoutine(&WatchSession::endDefaultSession);
        return std::make_shared<WatchSession>(folder + QStringLiteral("/watch.sock"));
    }();
    return session;
}

void WatchSession::endDefaultSession()
{
    defaultSession()->end();
}

WatchSession::WatchSession(const QString& socketPath, bool supported)
    : m_state(std::make_shared<WatchSessionState>(socketPath, supported))
    , m_thread(new QThread)
    , m_link(new WatchSessionLink(*this, m_state))
{
    m_thread->setObjectName(QStringLiteral("WatchSession"));
    m_link->moveToThread(m_thread);
    // Deferred deletions run when the thread finishes, on the thread itself.
    QObject::connect(m_thread, &QThread::finished, m_link, &QObject::deleteLater);
    m_state->attach(m_link);
    m_thread->start();
}

WatchSession::~WatchSession()
{
    end();
}

void WatchSession::end()
{
    if (!m_thread)
        return;
    m_state->detach();
    QThread* const thread = std::exchange(m_thread, nullptr);
    thread->quit();
    if (QThread::currentThread() == thread) {
        // The last owner let go inside a callback: the thread ends once it returns, and the
        // link with it.
        OrphanedThreads::adopt(thread);
        return;
    }
    thread->wait();
    delete thread;
    // Its deletion at the thread's end is an event, which nothing delivers once the application
    // object is gone; the thread is over, so then it goes from here.
    delete m_link.data();
}

bool WatchSession::isSupported() const
{
    return m_state->supported;
}

QString WatchSession::socketPath() const
{
    return m_state->socketPath;
}

void WatchSession::setDelegate(std::weak_ptr<WatchSessionDelegate> delegate)
{
    m_state->setDelegate(std::move(delegate));
}

void WatchSession::activate()
{
    m_state->post([](WatchSessionLink& link) { link.activate(); });
}

WatchSession::ActivationState WatchSession::activationState() const
{
    return m_state->activation();
}

bool WatchSession::isPaired() const
{
    return m_state->watch().paired;
}

bool WatchSession::isWatchAppInstalled() const
{
    return m_state->watch().appInstalled;
}

bool WatchSession::isReachable() const
{
    return m_state->watch().reachable;
}

void WatchSession::sendMessage(const Message& message, ReplyHandler replyHandler, ErrorHandler errorHandler)
{
    const auto payload = WatchWire::encodePayload(message);
    if (!payload) {
        if (errorHandler)
            m_state->post([errorHandler](WatchSessionLink&) {
                errorHandler(QStringLiteral("The message holds a value that is no property-list value."));
            });
        return;
    }
    m_state->post([payload = *payload, replyHandler = std::move(replyHandler), errorHandler = std::move(errorHandler)](
                      WatchSessionLink& link) { link.send(payload, replyHandler, errorHandler); });
}

bool WatchSession::transferUserInfo(const Message& userInfo)
{
    const auto payload = WatchWire::encodePayload(userInfo);
    const auto frame = payload ? WatchWire::frame({{QStringLiteral("kind"), QStringLiteral("userInfo")},
                                                   {QStringLiteral("payload"), *payload}})
                               : std::nullopt;
    if (!frame)
        return false;
    m_state->post([frame = *frame](WatchSessionLink& link) { link.transfer(frame); });
    return true;
}

} // namespace Platform
