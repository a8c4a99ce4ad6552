#pragma once

#include "NotificationRequest.h"

#include <QHash>
#include <QMutex>
#include <optional>

class QObject;

namespace Platform {

// The desktop side of delivery: notifications over org.freedesktop.Notifications and the
// badge as a launcher-entry count, both on the session bus, or a log line without one.
// Safe to use from any thread.
class DesktopNotifications
{
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString launcherEntryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");

    // False when the session has no notification service or it refused the notification.
    bool show(const DeliveredNotification& notification, bool withSound);
    // The notification a desktop notification of that number shows, once; none when unknown.
    std::optional<DeliveredNotification> takeShown(uint desktopId);
    void forget(uint desktopId);

    static void publishBadge(int count);

    // The name of the app's desktop entry (without ".desktop") and of its icon.
    static QString desktopEntry();

    // Hands the desktop's answers on the session bus, when there is one, to the receiver's
    // slots actionInvoked(uint desktopId, QString actionKey) and
    // notificationClosed(uint desktopId, uint reason).
    static void followAnswers(QObject* receiver);

private:
    QMutex m_mutex;
    QHash<uint, DeliveredNotification> m_shown;
};

} // namespace Platform
