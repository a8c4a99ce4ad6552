#pragma once

#include "NotificationRecord.h"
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
// autostart folder while it has work, and by the app. While the app runs, its own centre
// delivers and the agent only follows the record. While it runs without the app, it also sets
// the launcher badge anew at its start and when a day begins, as the app counts it. It ends
// when no pending request will fire and no day to come changes the badge, counted afresh then:
// the app may have changed its to-dos or its settings meanwhile. The login entry names the
// installed program when the desktop finds one.
class PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationAgent : public QObject
{
    Q_OBJECT

public:
    static inline const QString option = QStringLiteral("--deliver-notifications");
    static inline const QString openOption = QStringLiteral("--open-notification");

    // Opens the app on a delivered notification; by default starts the program with openOption.
    using Opener = std::function<void(const DeliveredNotification&)>;

    // The launcher badge for the day of the moment, counted from the app's data, and whether a
    // later day shows another count.
    struct BadgeOutlook
    {
        int count = 0;
        bool changesOnALaterDay = false;
    };
    // None when the app's data cannot be read, which leaves the badge as it is.
    using BadgeCount = std::function<std::optional<BadgeOutlook>()>;

    explicit NotificationAgent(Opener opener = {}, BadgeCount badgeCount = {}, QObject* parent = nullptr);
    ~NotificationAgent() override;

    // The program that runs the agent with `option`; without one there is no autostart entry
    // and no agent is started.
    static void setProgram(const QString& program);
    // Writes or removes the autostart entry, and starts the agent when it has work: requests
    // to fire, or a badge to set on a later day.
    static void followPendingRequests(bool hasWork);

    // False when another agent runs on this home folder.
    bool start();

public slots:
    // The system clock was set or its time zone changed: trigger dates are calendar dates in
    // the zone of the moment, so each is aimed again.
    void clockChanged();

signals:
    // Nothing is pending any more, and no later day changes the badge.
    void finished();

private slots:
    void deliverDueRequests();
    void actionInvoked(uint desktopId, const QString& actionKey);
    void notificationClosed(uint desktopId, uint reason);

private:
    void followRecord();
    bool appIsRunning();
    void recountBadge();
    void dayBegan();

    Opener m_opener;
    BadgeCount m_badgeCount;
    QLockFile m_lock;
    NotificationRecord m_record;
    // The app's folder, for its start and end, and the settings' folder, for the badge.
    QFileSystemWatcher m_watcher;
    QTimer m_timer;
    // Aimed at the start of the next day, for the badge.
    QTimer m_dayTimer;
    QLocalSocket* m_app = nullptr;
    // From the last count: the agent stays for a day that changes the badge.
    bool m_badgeChangesLater = false;
    // A count is published at the agent's first recount (the desktop session may be new),
    // later only when it changed: a set clock or a new day often leaves it as it was.
    bool m_badgePublished = false;
    std::shared_ptr<DesktopNotifications> m_desktop;
};

} // namespace Platform
