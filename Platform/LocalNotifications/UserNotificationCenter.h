#pragma once

#include "NotificationRequest.h"

#include <QFlags>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace Platform {

class UserNotificationCenter;

// What the app lets a notification do: bit values as on the phone platform.
enum class AuthorizationOption { badge = 1 << 0, sound = 1 << 1, alert = 1 << 2 };
Q_DECLARE_FLAGS(AuthorizationOptions, AuthorizationOption)

// How a notification that arrives while the app runs is shown.
enum class PresentationOption { badge = 1 << 0, sound = 1 << 1, alert = 1 << 2, list = 1 << 3, banner = 1 << 4 };
Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)

// Receives the centre's questions and reports, always on the centre's own thread.
class PLATFORM_LOCALNOTIFICATIONS_EXPORT UserNotificationCenterDelegate
{
public:
    virtual ~UserNotificationCenterDelegate() = default;
    // A notification is due while the app runs; answer how to show it (nothing: not shown).
    virtual void willPresent(UserNotificationCenter& center, const DeliveredNotification& notification,
                             std::function<void(PresentationOptions)> completionHandler) = 0;
    // The user opened a delivered notification.
    virtual void didReceive(UserNotificationCenter& center, const NotificationResponse& response,
                            std::function<void()> completionHandler) = 0;
    // The due notifications the desktop could not show (in this run or while the app was
    // closed), whenever that list changes, and when the delegate is set while there are any;
    // they stay until forgetUnshown.
    virtual void couldNotShow(UserNotificationCenter& center, const QList<DeliveredNotification>& unshown)
    {
        Q_UNUSED(center);
        Q_UNUSED(unshown);
    }
};

// Stands for the phone platform's user-notification centre and the app-icon badge.
// Authorization is asked once and the answer kept; pending requests, the answer and the
// badge number live in the notification record under the home folder, where each change
// writes what it changed, and which is read as untrusted. While the centre exists, a due
// request is handed to the delegate and, when it asks for a banner, alert or list entry, shown
// as a desktop notification (org.freedesktop.Notifications) when the session has such a
// service. The badge number is published as a launcher-entry count on the session bus.
// Every completion handler runs on the centre's own thread; none is called when the
// centre is destroyed first. What a completion handler asks of the centre is done before the
// handler returns, ahead of anything asked meanwhile from other threads.
// The environment variable ZORIM_NOTIFICATIONS_DENY=1 makes the first question answer no.
class PLATFORM_LOCALNOTIFICATIONS_EXPORT UserNotificationCenter
{
public:
    using Clock = std::function<QDateTime()>;

    // The app's centre, created on first use; its file is the one of the home folder then.
    // It ends with the application object.
    static UserNotificationCenter& current();

    // A centre of its own, with the file of the current home folder.
    UserNotificationCenter();
    ~UserNotificationCenter();
    UserNotificationCenter(const UserNotificationCenter&) = delete;
    UserNotificationCenter& operator=(const UserNotificationCenter&) = delete;

    // Kept weakly, as the platform keeps its delegate.
    void setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate);

    // Asks once; later calls get the kept answer. The error is none here.
    void requestAuthorization(AuthorizationOptions options,
                              std::function<void(bool granted, std::optional<QString> error)> completionHandler);

    // Adds the request, replacing a pending one with the same identifier. The error is set when
    // the request has no identifier or cannot be kept on disk. A trigger that matches no later
    // date leaves the request pending without ever firing.
    void add(const NotificationRequest& request,
             std::function<void(std::optional<QString> error)> completionHandler = {});
    void removePendingNotificationRequests(const QStringList& identifiers);
    void removeAllPendingNotificationRequests();
    // In the order they were added.
    void getPendingNotificationRequests(std::function<void(QList<NotificationRequest>)> completionHandler);

    // A notification shown while the app was not running was opened: the delegate hears of it,
    // once it is set.
    void receive(const NotificationResponse& response);

    // The user has been told of these notifications the desktop could not show.
    void forgetUnshown(const QList<DeliveredNotification>& told);

    void setBadgeCount(int count, std::function<void()> completionHandler = {});
    // The number last set, as it is kept on disk.
    int badgeCount() const;

    // Where "now" comes from, for the delivery of due requests; the system clock by default.
    void setClock(Clock clock);

    // The address of the system settings' page of notifications, and opening it; false
    // (with a log line) when the desktop cannot open it.
    static QString openSettingsURLString();
    static bool openSettings(const QUrl& url);

private:
    class Worker;
    class Private;
    // Ends the worker and joins its thread; later calls are dropped.
    void end();
    static void endCurrent();

    std::unique_ptr<Private> d;
};

} // namespace Platform

Q_DECLARE_OPERATORS_FOR_FLAGS(Platform::AuthorizationOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Platform::PresentationOptions)
