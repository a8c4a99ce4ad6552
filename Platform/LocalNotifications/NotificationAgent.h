#pragma once

#include "NotificationRequest.h"

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QLocalSocket;

namespace Platform {

class DesktopNotifications;

// Delivers the pending requests while the app is not running, as the phone platform does:
// sleeps until the next trigger date, shows what is due as a desktop notification and takes it
// out of the record. One agent runs per home folder, started at login through the desktop's
// autostart folder while requests are pending, and by the app. While the app runs, its own
// centre delivers and the agent only follows the record. The agent ends when nothing is pending.
class PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationAgent : public QObject
{
    Q_OBJECT

public:
    static inline const QString option = QStringLiteral("--deliver-notifications");
    static inline const QString openOption = QStringLiteral("--open-notification");

    // Opens the app on a delivered notification; by default starts the program with openOption.
    using Opener = std::function<void(const DeliveredNotification&)>;

    explicit NotificationAgent(Opener opener = {}, QObject* parent = nullptr);
    ~NotificationAgent() override;

    // The program that runs the agent with `option`; without one there is no autostart entry
    // and no agent is started.
    static void setProgram(const QString& program);
    // Writes or removes the autostart entry and starts the agent when requests are pending.
    static void followPendingRequests(bool anyPending);

    // False when another agent runs on this home folder.
    bool start();

public slots:
    // The system's time zone changed: trigger dates are calendar dates in the local zone.
    void timeZoneChanged();

signals:
    // Nothing is pending any more.
    void finished();

private slots:
    void deliverDueRequests();
    void actionInvoked(uint desktopId, const QString& actionKey);
    void notificationClosed(uint desktopId, uint reason);

private:
    void followRecord();
    bool appIsRunning();

    Opener m_opener;
    QLockFile m_lock;
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    QLocalSocket* m_app = nullptr;
    bool m_started = false;
    std::shared_ptr<DesktopNotifications> m_desktop;
};

} // namespace Platform
