#pragma once

#include "UserNotificationCenter.h"

#include <QMutex>
#include <QTest>
#include <QThread>
#include <chrono>
#include <future>
#include <memory>

// Runs a centre operation and waits for its completion handler, failing the test, rather than
// hanging it, when the handler is not called within a minute: then the result is empty.
template<typename Result, typename Operation>
Result waitFor(Operation&& operation)
{
    // Shared with the handler, which may still come after the wait gave up.
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    std::forward<Operation>(operation)([promise](Result result) { promise->set_value(std::move(result)); });
    if (future.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        QTest::qFail("the completion handler was not called", __FILE__, __LINE__);
        return Result();
    }
    return future.get();
}

inline QList<Platform::NotificationRequest> pendingOf(Platform::UserNotificationCenter& center)
{
    return waitFor<QList<Platform::NotificationRequest>>(
        [&](auto done) { center.getPendingNotificationRequests(done); });
}

// Records what the centre asks and reports, and where.
class RecordingDelegate : public Platform::UserNotificationCenterDelegate
{
public:
    explicit RecordingDelegate(Platform::PresentationOptions answer = {})
        : m_answer(answer)
    {
    }

    void willPresent(Platform::UserNotificationCenter&, const Platform::DeliveredNotification& notification,
                     std::function<void(Platform::PresentationOptions)> completionHandler) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_presented << notification;
            m_threads << QThread::currentThread();
        }
        completionHandler(m_answer);
    }

    void didReceive(Platform::UserNotificationCenter&, const Platform::NotificationResponse& response,
                    std::function<void()> completionHandler) override
    {
        {
            QMutexLocker lock(&m_mutex);
            m_received << response;
            m_threads << QThread::currentThread();
        }
        completionHandler();
    }

    void couldNotShow(Platform::UserNotificationCenter&, const QList<Platform::DeliveredNotification>& unshown) override
    {
        QMutexLocker lock(&m_mutex);
        m_unshown << unshown;
    }

    QList<Platform::DeliveredNotification> presented() const
    {
        QMutexLocker lock(&m_mutex);
        return m_presented;
    }
    QList<Platform::NotificationResponse> received() const
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }
    // Each list the centre told, in order.
    QList<QList<Platform::DeliveredNotification>> unshown() const
    {
        QMutexLocker lock(&m_mutex);
        return m_unshown;
    }
    QList<QThread*> threads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_threads;
    }

private:
    const Platform::PresentationOptions m_answer;
    mutable QMutex m_mutex;
    QList<Platform::DeliveredNotification> m_presented;
    QList<Platform::NotificationResponse> m_received;
    QList<QThread*> m_threads;
    QList<QList<Platform::DeliveredNotification>> m_unshown;
};
