#include "UserNotificationCenter.h"

#include "Bundle.h"
#include "Containers.h"
#include "DesktopNotifications.h"
#include "NotificationsLog.h"
#include "PrivateFiles.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>

Q_LOGGING_CATEGORY(notificationsLog, "zorim.platform.notifications")

namespace Platform {

namespace {

// Due requests are looked for at least this often, so a changed system clock is noticed.
constexpr qint64 longestWaitMs = 60'000;

struct PendingRequest
{
    NotificationRequest request;
    std::optional<QDateTime> nextTriggerDate;
};

// Everything the centre keeps between runs.
struct Record
{
    std::optional<bool> authorized;
    int badge = 0;
    QList<PendingRequest> pending;
};

QString recordPath()
{
    const QString name = Bundle::main().identifier().value_or(QStringLiteral("default"));
    return Containers::home() + QStringLiteral("/Library/Notifications/") + name + QStringLiteral(".json");
}

Record readRecord(const QString& path)
{
    Record record;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return record;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (const QJsonValue authorized = root.value(QStringLiteral("authorized")); authorized.isBool())
        record.authorized = authorized.toBool();
    record.badge = qMax(0, root.value(QStringLiteral("badge")).toInt(0));
    QStringList seen;
    for (const QJsonValue& entry : root.value(QStringLiteral("pending")).toArray()) {
        const auto request = NotificationRequest::fromJson(entry.toObject());
        if (!request || seen.contains(request->identifier))
            continue;
        seen << request->identifier;
        PendingRequest pending{*request, std::nullopt};
        bool isNumber = false;
        const qint64 next = entry[QStringLiteral("nextTriggerDate")].toString().toLongLong(&isNumber);
        if (isNumber)
            pending.nextTriggerDate = QDateTime::fromMSecsSinceEpoch(next);
        record.pending << pending;
    }
    return record;
}

bool writeRecord(const QString& path, const Record& record)
{
    QJsonArray pending;
    for (const PendingRequest& entry : record.pending) {
        QJsonObject json = entry.request.toJson();
        if (entry.nextTriggerDate)
            json.insert(QStringLiteral("nextTriggerDate"), QString::number(entry.nextTriggerDate->toMSecsSinceEpoch()));
        pending.append(json);
    }
    QJsonObject root{{QStringLiteral("badge"), record.badge}, {QStringLiteral("pending"), pending}};
    if (record.authorized)
        root.insert(QStringLiteral("authorized"), *record.authorized);
    PrivateFiles::makeFolder(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file))
        return false;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return file.commit();
}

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
        , m_path(recordPath())
        , m_record(readRecord(m_path))
        , m_clock([] { return QDateTime::currentDateTime(); })
    {
        m_badge = m_record.badge;
    }

    // Runs on the centre's thread once it has started.
    void start()
    {
        m_timer = new QTimer(this);
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &Worker::deliverDueRequests);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            bus.connect(QString(), DesktopNotifications::path, DesktopNotifications::service,
                        QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
            bus.connect(QString(), DesktopNotifications::path, DesktopNotifications::service,
                        QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
        }
        scheduleDelivery();
    }

    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) { m_delegate = std::move(delegate); }

    void setClock(Clock clock)
    {
        m_clock = std::move(clock);
        scheduleDelivery();
    }

    bool requestAuthorization()
    {
        if (!m_record.authorized) {
            const bool granted = qEnvironmentVariable("ZORIM_NOTIFICATIONS_DENY") != QLatin1String("1");
            change([granted](Record& record) { record.authorized = granted; });
        }
        return m_record.authorized.value_or(false);
    }

    std::optional<QString> add(const NotificationRequest& request)
    {
        if (request.identifier.isEmpty())
            return QStringLiteral("A notification request needs an identifier.");
        const PendingRequest pending{request, firstTriggerDate(request, m_clock())};
        const bool kept = change([&](Record& record) {
            removeFrom(record, {request.identifier});
            record.pending << pending;
        });
        if (!kept)
            return QStringLiteral("The notification request could not be kept: %1").arg(m_path);
        scheduleDelivery();
        return std::nullopt;
    }

    void remove(const QStringList& identifiers)
    {
        change([&](Record& record) { removeFrom(record, identifiers); });
        scheduleDelivery();
    }

    void removeAll()
    {
        change([](Record& record) { record.pending.clear(); });
        scheduleDelivery();
    }

    QList<NotificationRequest> pendingRequests() const
    {
        QList<NotificationRequest> requests;
        for (const PendingRequest& entry : m_record.pending)
            requests << entry.request;
        return requests;
    }

    void setBadge(int count)
    {
        change([count](Record& record) { record.badge = qMax(0, count); });
        m_badge = m_record.badge;
        DesktopNotifications::publishBadge(m_badge);
    }

private slots:
    void deliverDueRequests()
    {
        const QDateTime now = m_clock();
        QList<DeliveredNotification> due;
        change([&](Record& record) {
            for (auto it = record.pending.begin(); it != record.pending.end();) {
                if (!it->nextTriggerDate || *it->nextTriggerDate > now) {
                    ++it;
                    continue;
                }
                due << DeliveredNotification{now, it->request};
                const bool repeats = it->request.trigger && it->request.trigger->repeats;
                it->nextTriggerDate = repeats ? it->request.trigger->dateComponents.nextDate(now) : std::nullopt;
                it = it->nextTriggerDate ? std::next(it) : record.pending.erase(it);
            }
        });
        for (const DeliveredNotification& notification : std::as_const(due))
            present(notification);
        scheduleDelivery();
    }

    void actionInvoked(uint desktopId, const QString& actionKey)
    {
        const auto notification = m_desktop->takeShown(desktopId);
        if (!notification)
            return;
        const auto delegate = m_delegate.lock();
        if (!delegate)
            return;
        NotificationResponse response{*notification, actionKey};
        delegate->didReceive(m_center, response, [] {});
    }

    void notificationClosed(uint desktopId, uint) { m_desktop->forget(desktopId); }

private:
    static void removeFrom(Record& record, const QStringList& identifiers)
    {
        record.pending.removeIf(
            [&](const PendingRequest& entry) { return identifiers.contains(entry.request.identifier); });
    }

    // Applies a change and keeps it on disk; a change that cannot be written is undone.
    template<typename Change>
    bool change(Change&& apply)
    {
        Record changed = m_record;
        std::forward<Change>(apply)(changed);
        if (!writeRecord(m_path, changed)) {
            qCWarning(notificationsLog) << "could not write" << m_path;
            return false;
        }
        m_record = std::move(changed);
        return true;
    }

    void present(const DeliveredNotification& notification)
    {
        if (const auto badge = notification.request.content.badge; badge && m_record.authorized.value_or(false))
            setBadge(*badge);
        const auto delegate = m_delegate.lock();
        if (!delegate) {
            qCInfo(notificationsLog) << "not shown while the app runs, no delegate:" << notification.request.identifier;
            return;
        }
        delegate->willPresent(m_center, notification,
                              [desktop = m_desktop, notification](PresentationOptions options) {
                                  const PresentationOptions visible = PresentationOption::banner
                                      | PresentationOption::alert | PresentationOption::list;
                                  if (options & visible)
                                      desktop->show(notification, options.testFlag(PresentationOption::sound));
                              });
    }

    void scheduleDelivery()
    {
        if (!m_timer)
            return;
        std::optional<QDateTime> earliest;
        for (const PendingRequest& entry : std::as_const(m_record.pending)) {
            if (entry.nextTriggerDate && (!earliest || *entry.nextTriggerDate < *earliest))
                earliest = entry.nextTriggerDate;
        }
        if (!earliest) {
            m_timer->stop();
            return;
        }
        const qint64 wait = std::clamp<qint64>(m_clock().msecsTo(*earliest), 0, longestWaitMs);
        m_timer->start(std::chrono::milliseconds(wait));
    }

    UserNotificationCenter& m_center;
    std::atomic<int>& m_badge;
    const QString m_path;
    Record m_record;
    Clock m_clock;
    std::weak_ptr<UserNotificationCenterDelegate> m_delegate;
    std::shared_ptr<DesktopNotifications> m_desktop = std::make_shared<DesktopNotifications>();
    QTimer* m_timer = nullptr;
};

class UserNotificationCenter::Private
{
public:
    QThread thread;
    std::atomic<int> badge{0};
    Worker* worker = nullptr;

    template<typename Work>
    void post(Work&& work)
    {
        QMetaObject::invokeMethod(worker, std::forward<Work>(work), Qt::QueuedConnection);
    }
};

UserNotificationCenter& UserNotificationCenter::current()
{
    static UserNotificationCenter center;
    return center;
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
    d->thread.quit();
    d->thread.wait();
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
        const auto error = worker->add(request);
        if (completionHandler)
            completionHandler(error);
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

void UserNotificationCenter::getPendingNotificationRequests(std::function<void(QList<NotificationRequest>)> completionHandler)
{
    d->post([worker = d->worker, completionHandler = std::move(completionHandler)] {
        completionHandler(worker->pendingRequests());
    });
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
