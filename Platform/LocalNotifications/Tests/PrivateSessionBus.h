#pragma once

#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <functional>

// What a desktop's notification service and launcher see on the session bus, on a
// connection of the desktop's own, and the user's click on a shown notification.
class FakeDesktop : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString appName;
        QString appIcon;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Shown> shown;
    // Runs as each notification is shown, while its sender waits for the answer.
    std::function<void()> whenShown;
    QList<QVariantMap> launcherUpdates;
    // Answers every notification with an error, as a failing service does.
    bool refuses = false;

    explicit FakeDesktop(const QString& busAddress)
        : m_bus(QDBusConnection::connectToBus(busAddress, QStringLiteral("desktop")))
    {
    }

    // Takes the notification service's name and object on the bus; false when the bus refuses.
    bool serveNotifications()
    {
        return m_bus.isConnected() && m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"))
            && m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots);
    }

    void stopServing()
    {
        m_bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        m_bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // Records the launcher's badge updates into launcherUpdates, from now on.
    bool listenToLauncher()
    {
        return m_bus.connect(QString(), QString(), launcherInterface, launcherSignal, this,
                             SLOT(launcherUpdate(QString, QVariantMap)));
    }
    void stopListeningToLauncher()
    {
        m_bus.disconnect(QString(), QString(), launcherInterface, launcherSignal, this,
                         SLOT(launcherUpdate(QString, QVariantMap)));
    }

    // The user clicks the notification of that number.
    bool open(uint notificationId)
    {
        QDBusMessage invoked = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                          QStringLiteral("org.freedesktop.Notifications"),
                                                          QStringLiteral("ActionInvoked"));
        invoked << notificationId << QStringLiteral("default");
        return m_bus.send(invoked);
    }

public slots:
    uint Notify(const QString& appName, uint, const QString& appIcon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int)
    {
        if (refuses) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
            return 0;
        }
        shown << Shown{appName, appIcon, summary, body, hints};
        if (whenShown)
            whenShown();
        return uint(shown.size());
    }
    void launcherUpdate(const QString&, const QVariantMap& properties) { launcherUpdates << properties; }

private:
    static inline const QString launcherInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
    static inline const QString launcherSignal = QStringLiteral("Update");

    QDBusConnection m_bus;
};

// Runs the tests on a session bus of their own, opened before anything else uses one; the
// tests get the bus address to act as the desktop on it.
template<typename Tests>
int runOnPrivateSessionBus(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (!SessionBus::isAvailable()) {
        qWarning("dbus-daemon is not installed; desktop delivery is not tested");
        return 0;
    }
    const SessionBus bus;
    if (!bus.isRunning())
        qFatal("dbus-daemon did not start");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    Tests tests(bus.address());
    return QTest::qExec(&tests, argc, argv);
}
