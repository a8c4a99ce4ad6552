/*
 * Shows notifications through calls on the session bus and keeps each one under the number the
 * desktop returns, so that a later answer can be matched to it. show adds to m_shown, takeShown
 * hands an entry out once and forget drops it, all under the mutex. The badge goes out as a signal
 * that awaits no reply. Without a bus, show logs the text and returns false, while publishBadge
 * and followAnswers send and connect nothing.
 */
#include "DesktopNotifications.h"

#include "Bundle.h"
#include "NotificationsLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>

namespace Platform {

namespace {

// The longest that show may block its thread waiting for the desktop's reply.
constexpr int callTimeoutMs = 3000;

bool notificationServicePresent(const QDBusConnection& bus)
{
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface* busInterface = bus.interface();
    if (!busInterface)
        return false;
    // A service that is not running but can be started by the bus counts too, as a call to it
    // starts it.
    return busInterface->isServiceRegistered(DesktopNotifications::service).value()
        || busInterface->activatableServiceNames().value().contains(DesktopNotifications::service);
}

// The name the app's menu entry shows.
QString applicationName()
{
    const QString displayName = Bundle::main().object(QStringLiteral("CFBundleDisplayName")).toString();
    return displayName.isEmpty() ? DesktopNotifications::desktopEntry() : displayName;
}

// The icon beside the program, under the prefix it was installed to or in its build tree: a
// daemon that follows no icon theme (or not this prefix's) finds a file. Else its name.
QString applicationIcon()
{
    const QString icon = QCoreApplication::applicationDirPath()
        + QStringLiteral("/../" ZORIM_DATADIR "/icons/hicolor/128x128/apps/") + DesktopNotifications::desktopEntry()
        + QStringLiteral(".png");
    // The canonical path resolves the ".." step and any links, so the daemon gets a plain absolute
    // path.
    const QFileInfo file(icon);
    return file.exists() ? file.canonicalFilePath() : DesktopNotifications::desktopEntry();
}

QString bodyText(const NotificationContent& content)
{
    QStringList lines;
    for (const QString& line : {content.subtitle, content.body}) {
        // Empty parts are left out, so a body without a subtitle does not start with a blank line.
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QString DesktopNotifications::desktopEntry()
{
    return Bundle::main().identifier().value_or(QStringLiteral("zorim"));
}

bool DesktopNotifications::show(const DeliveredNotification& notification, bool withSound)
{
    const NotificationContent& content = notification.request.content;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!notificationServicePresent(bus)) {
        qCInfo(notificationsLog).noquote() << "no notification service for" << notification.request.identifier << ":"
                                           << content.title << "|" << bodyText(content);
        return false;
    }
    QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry()}};
    if (withSound && content.playsDefaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // The order and types are fixed by Notify: 0 replaces no earlier notification, actions come as
    // pairs of key and label, and -1 leaves the display time to the desktop.
    call << applicationName() << uint(0) << applicationIcon() << content.title << bodyText(content)
         << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    const QDBusReply<uint> reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (!reply.isValid()) {
        qCWarning(notificationsLog) << "desktop notification failed:" << reply.error().message();
        return false;
    }
    // Locked only after the reply, so a slow desktop does not hold up other threads that use the
    // table.
    QMutexLocker lock(&m_mutex);
    m_shown.insert(reply.value(), notification);
    return true;
}

std::optional<DeliveredNotification> DesktopNotifications::takeShown(uint desktopId)
{
    QMutexLocker lock(&m_mutex);
    if (!m_shown.contains(desktopId))
        return std::nullopt;
    return m_shown.take(desktopId);
}

void DesktopNotifications::forget(uint desktopId)
{
    QMutexLocker lock(&m_mutex);
    // An unknown number changes nothing, as when an answer has already taken the entry.
    m_shown.remove(desktopId);
}

void DesktopNotifications::publishBadge(int count)
{
    qCInfo(notificationsLog) << "badge" << count;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString appUri = QStringLiteral("application://%1.desktop").arg(desktopEntry());
    // An object path allows only letters, digits and underscores between its slashes, which the
    // URI would break and a hex digest does not.
    const QByteArray pathHash = QCryptographicHash::hash(appUri.toUtf8(), QCryptographicHash::Md5).toHex();
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/com/canonical/unity/launcherentry/")
                                                         + QString::fromLatin1(pathHash),
                                                     launcherEntryInterface, QStringLiteral("Update"));
    // A count of 3 is sent as visible; 0 is sent as hidden, which clears the badge.
    signal << appUri
           << QVariantMap{{QStringLiteral("count"), qint64(count)}, {QStringLiteral("count-visible"), count > 0}};
    bus.send(signal);
}

void DesktopNotifications::followAnswers(QObject* receiver)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The empty sender name accepts the signal from whichever process provides the service, also
    // one started later. The slots are matched by their text at run time, so the receiver must
    // declare these exact signatures.
    bus.connect(QString(), path, service, QStringLiteral("ActionInvoked"), receiver,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(QString(), path, service, QStringLiteral("NotificationClosed"), receiver,
                SLOT(notificationClosed(uint, uint)));
}

} // namespace Platform
