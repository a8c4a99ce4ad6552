#include "UserNotificationCenter.h"

#include "DesktopNotifications.h"
#include "NotificationRecord.h"
#include "NotificationRecordWatch.h"
#include "NotificationsLog.h"
#include "PendingEdits.h"
#include "SystemClockChanges.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <climits>

Q_LOGGING_CATEGORY(notificationsLog, "zorim.platform.notifications", QtInfoMsg)

namespace Platform {

namespace {

std::optional<QDateTime> firstTriggerDate(const NotificationRequest& request, const QDateTime& now)
{
    if (!request.trigger)
        return now;
    return request.trigger->dateComponents.nextDate(now);
}

} // namespace

// Owns the record and does all the work, on the centre's thread.
class UserNotificationCenter::Worker : public QObject
{
    Q_OBJECT

public:
    Worker(UserNotificationCenter& center, std::atomic<int>& badge)
        : m_center(center)
        , m_badge(badge)
        , m_clock([] { return QDateTime::currentDateTime(); })
    {
        m_badge = m_record.badge();
    }

    // What was asked before the centre ended is kept all the same; no handler hears of it.
    ~Worker() override
    {
        if (!m_edits.isEmpty())
            std::exchange(m_edits, {}).applyTo(m_record);
    }

    // Runs on the centre's thread once it has started.
    void start()
    {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &Worker::deliverDueRequests);
        DesktopNotifications::followAnswers(this);
        // The agent and other copies change the record too.
        connect(new NotificationRecordWatch(m_record, this), &NotificationRecordWatch::changed, this,
                &Worker::followRecord);
        // The timer counts elapsed time; trigger dates are calendar dates.
        connect(new SystemClockChanges(this), &SystemClockChanges::changed, this, [this] {
            change([this] { return m_record.rearm(m_clock()); });
            scheduleDelivery();
        });
        followRecord();
    }

    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate)
    {
        m_delegate = std::move(delegate);
        m_toldUnshown.clear();
        tellUnshown();
        for (const NotificationResponse& response : std::exchange(m_unanswered, {}))
            receive(response);
    }

    void receive(const NotificationResponse& response)
    {
        const auto delegate = m_delegate.lock();
        if (!delegate) {
            m_unanswered << response;
            return;
        }
        qCInfo(notificationsLog) << "opened" << response.notification.request.identifier;
        delegate->didReceive(m_center, response, [] {});
    }

    void setClock(Clock clock)
    {
        m_clock = std::move(clock);
        scheduleDelivery();
    }

    bool requestAuthorization()
    {
        if (!m_record.authorized()) {
            const bool granted = qEnvironmentVariable("ZORIM_NOTIFICATIONS_DENY") != QLatin1String("1");
            change([this, granted] { return m_record.setAuthorized(granted); });
        }
        return m_record.authorized().value_or(false);
    }

    // Kept on disk with the adds and removals asked before the centre's thread turns to them;
    // the handler hears once they are.
    void add(const NotificationRequest& request, std::function<void(std::optional<QString>)> completion)
    {
        if (request.identifier.isEmpty()) {
            if (completion)
                completion(QStringLiteral("A notification request needs an identifier."));
            return;
        }
        m_edits.add({request, firstTriggerDate(request, m_clock())});
        if (completion)
            m_editsHeard << std::move(completion);
        editsAsked();
    }

    void remove(const QStringList& identifiers)
    {
        m_edits.remove(identifiers);
        editsAsked();
    }

    void removeAll()
    {
        m_edits.removeAll();
        editsAsked();
    }

    QList<NotificationRequest> pendingRequests()
    {
        applyEdits();
        QList<NotificationRequest> requests;
        for (const NotificationRecord::Pending& entry : m_record.pending())
            requests << entry.request;
        return requests;
    }

    void forgetUnshown(const QList<DeliveredNotification>& told)
    {
        change([this, &told] { return m_record.forgetUnshown(told); });
        tellUnshown();
    }

    void setBadge(int count)
    {
        change([this, count] { return m_record.setBadge(count); });
        m_badge = m_record.badge();
        DesktopNotifications::publishBadge(m_badge);
    }

private slots:
    void deliverDueRequests()
    {
        applyEdits();
        const QList<DeliveredNotification> due = m_record.takeDue(m_clock()).value_or(QList<DeliveredNotification>());
        for (const DeliveredNotification& notification : due)
            present(notification);
        scheduleDelivery();
    }

    void actionInvoked(uint desktopId, const QString& actionKey)
    {
        const auto notification = m_desktop->takeShown(desktopId);
        if (!notification)
            return;
        receive(NotificationResponse{*notification, actionKey});
    }

    void notificationClosed(uint desktopId, uint) { m_desktop->forget(desktopId); }

    // What another connection changed: the badge, the next trigger and the unshown notifications.
    void followRecord()
    {
        m_badge = m_record.badge();
        scheduleDelivery();
        tellUnshown();
    }

private:
    // Writes the adds and removals asked so far in one change of the record.
    void applyEdits()
    {
        if (m_edits.isEmpty())
            return;
        const PendingEdits edits = std::exchange(m_edits, {});
        const QList<std::function<void(std::optional<QString>)>> heard = std::exchange(m_editsHeard, {});
        const bool kept = edits.applyTo(m_record);
        scheduleDelivery();
        const std::optional<QString> error = kept
            ? std::nullopt
            : std::optional(
                QStringLiteral("The notification request could not be kept: %1").arg(m_record.files().constFirst()));
        for (const auto& completion : heard)
            completion(error);
    }

    // Once the requests already posted to the centre's thread have been taken in.
    void editsAsked()
    {
        if (!std::exchange(m_editsPosted, true))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_editsPosted = false;
                    applyEdits();
                },
                Qt::QueuedConnection);
    }

    // Writes a change to the record after the edits asked before it.
    template<typename Change>
    bool change(Change&& write)
    {
        applyEdits();
        return write();
    }

    void present(const DeliveredNotification& notification)
    {
        if (const auto badge = notification.request.content.badge; badge && m_record.authorized().value_or(false))
            setBadge(*badge);
        const auto delegate = m_delegate.lock();
        if (!delegate) {
            qCInfo(notificationsLog) << "not shown while the app runs, no delegate:" << notification.request.identifier;
            return;
        }
        delegate->willPresent(
            m_center, notification, [worker = QPointer<Worker>(this), notification](PresentationOptions options) {
                const PresentationOptions visible =
                    PresentationOption::banner | PresentationOption::alert | PresentationOption::list;
                if (worker && (options & visible)
                    && !worker->m_desktop->show(notification, options.testFlag(PresentationOption::sound)))
                    worker->keepUnshown(notification);
            });
    }

    void keepUnshown(const DeliveredNotification& notification)
    {
        change([this, &notification] { return m_record.keepUnshown({notification}); });
        tellUnshown();
    }

    // Tells the delegate what the record holds now, when that changed since it was told.
    void tellUnshown()
    {
        const auto delegate = m_delegate.lock();
        if (!delegate)
            return;
        QList<DeliveredNotification> unshown = m_record.unshown();
        if (m_toldUnshown == unshown)
            return;
        m_toldUnshown = unshown;
        delegate->couldNotShow(m_center, unshown);
    }

    void scheduleDelivery()
    {
        if (!m_timer)
            return;
        const std::optional<QDateTime> earliest = m_record.earliestTriggerDate();
        if (!earliest) {
            m_timer->stop();
            return;
        }
        const qint64 wait = std::clamp<qint64>(m_clock().msecsTo(*earliest), 0, INT_MAX);
        m_timer->start(std::chrono::milliseconds(wait));
    }

    UserNotificationCenter& m_center;
    std::atomic<int>& m_badge;
    // The file of the home the centre was made in, whatever the environment says later.
    NotificationRecord m_record;
    QList<NotificationResponse> m_unanswered;
    // What the delegate last heard of the unshown notifications.
    QList<DeliveredNotification> m_toldUnshown;
    Clock m_clock;
    std::weak_ptr<UserNotificationCenterDelegate> m_delegate;
    PendingEdits m_edits;
    QList<std::function<void(std::optional<QString>)>> m_editsHeard;
    bool m_editsPosted = false;
    std::shared_ptr<DesktopNotifications> m_desktop = std::make_shared<DesktopNotifications>();
    QTimer* m_timer = nullptr;
};

class UserNotificationCenter::Private
{
public:
    QThread thread;
    std::atomic<int> badge{0};
    QPointer<Worker> worker;

    // Asked from the centre's own thread, as a completion handler asks, it is done at once: a
    // pending list and what is done with it are then one step, which no request asked for
    // meanwhile comes between.
    template<typename Work>
    void post(Work&& work)
    {
        if (!worker)
            return;
        if (QThread::currentThread() == &thread)
            work();
        else
            QMetaObject::invokeMethod(worker, std::forward<Work>(work), Qt::QueuedConnection);
    }
};

UserNotificationCenter& UserNotificationCenter::current()
{
    static UserNotificationCenter center = [] {
        // While the application object lives, its events run, so the worker ends on its own thread.
        qAddPostRoutine(&UserNotificationCenter::endCurrent);
        return UserNotificationCenter();
    }();
    return center;
}

void UserNotificationCenter::endCurrent()
{
    current().end();
}

UserNotificationCenter::UserNotificationCenter()
    : d(std::make_unique<Private>())
{
    d->thread.setObjectName(QStringLiteral("UserNotificationCenter"));
    d->worker = new Worker(*this, d->badge);
    d->worker->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->worker, &QObject::deleteLater);
    d->thread.start();
    d->post([worker = d->worker] { worker->start(); });
}

UserNotificationCenter::~UserNotificationCenter()
{
    end();
}

void UserNotificationCenter::end()
{
    const QPointer<Worker> worker = std::exchange(d->worker, nullptr);
    // What was asked before reaches the worker, which keeps it as it goes.
    if (worker && d->thread.isRunning() && QThread::currentThread() != &d->thread)
        QMetaObject::invokeMethod(
            worker, [] {}, Qt::BlockingQueuedConnection);
    d->thread.quit();
    d->thread.wait();
    // Its deletion at the thread's end is an event, which nothing delivers once the application
    // object is gone; the thread is over, so then it goes from here.
    delete worker.data();
}

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate)
{
    d->post([worker = d->worker, delegate = std::move(delegate)] { worker->setDelegate(delegate); });
}

void UserNotificationCenter::requestAuthorization(AuthorizationOptions,
                                                  std::function<void(bool, std::optional<QString>)> completionHandler)
{
    d->post([worker = d->worker, completionHandler = std::move(completionHandler)] {
        const bool granted = worker->requestAuthorization();
        if (completionHandler)
            completionHandler(granted, std::nullopt);
    });
}

void UserNotificationCenter::add(const NotificationRequest& request,
                                 std::function<void(std::optional<QString>)> completionHandler)
{
    d->post([worker = d->worker, request, completionHandler = std::move(completionHandler)] {
        worker->add(request, completionHandler);
    });
}

void UserNotificationCenter::removePendingNotificationRequests(const QStringList& identifiers)
{
    d->post([worker = d->worker, identifiers] { worker->remove(identifiers); });
}

void UserNotificationCenter::removeAllPendingNotificationRequests()
{
    d->post([worker = d->worker] { worker->removeAll(); });
}

void UserNotificationCenter::getPendingNotificationRequests(
    std::function<void(QList<NotificationRequest>)> completionHandler)
{
    d->post([worker = d->worker, completionHandler = std::move(completionHandler)] {
        completionHandler(worker->pendingRequests());
    });
}

void UserNotificationCenter::receive(const NotificationResponse& response)
{
    d->post([worker = d->worker, response] { worker->receive(response); });
}

void UserNotificationCenter::forgetUnshown(const QList<DeliveredNotification>& told)
{
    d->post([worker = d->worker, told] { worker->forgetUnshown(told); });
}

void UserNotificationCenter::setBadgeCount(int count, std::function<void()> completionHandler)
{
    d->post([worker = d->worker, count, completionHandler = std::move(completionHandler)] {
        worker->setBadge(count);
        if (completionHandler)
            completionHandler();
    });
}

int UserNotificationCenter::badgeCount() const
{
    return d->badge;
}

void UserNotificationCenter::setClock(Clock clock)
{
    d->post([worker = d->worker, clock = std::move(clock)] { worker->setClock(clock); });
}

QString UserNotificationCenter::openSettingsURLString()
{
    return QStringLiteral("settings://notifications/");
}

bool UserNotificationCenter::openSettings(const QUrl& url)
{
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    qCInfo(notificationsLog) << "the desktop cannot open" << url.toString();
    return false;
}

} // namespace Platform

#include "UserNotificationCenter.moc"
