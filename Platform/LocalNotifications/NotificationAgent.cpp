#include "NotificationAgent.h"

#include "Bundle.h"
#include "Containers.h"
#include "Defaults.h"
#include "DesktopNotifications.h"
#include "NotificationRecordWatch.h"
#include "NotificationsLog.h"
#include "PrivateFiles.h"
#include "RunningCopy.h"
#include "SystemClockChanges.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <climits>

namespace Platform {

namespace {

constexpr int appAnswerMs = 1000;

QString& program()
{
    static QString path;
    return path;
}

// Whether the agent of this thread stays for a later day's badge: the delivery of its last
// request then leaves the login entry in place. The agent's own record writes read it; the app's
// writes, on other threads (in a test, of the same process), are not the agent's.
bool& agentStaysForBadge()
{
    thread_local bool stays = false;
    return stays;
}

// One entry per home folder: each home has an agent of its own.
QString autostartPath()
{
    const QByteArray home = QCryptographicHash::hash(Containers::home().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/")
        + Bundle::main().identifier().value_or(QStringLiteral("zorim")) + QStringLiteral("-notifications-")
        + QString::fromLatin1(home.left(12)) + QStringLiteral(".desktop");
}

QString quoted(const QString& argument)
{
    QString escaped = argument;
    for (const char* special : {"\\", "\"", "`", "$"})
        escaped.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The program the app's menu entry starts, when the desktop finds an entry of the app that
// names one (our installs write its full path as TryExec); else none.
QString installedProgram()
{
    QFile entry(QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                       DesktopNotifications::desktopEntry() + QStringLiteral(".desktop")));
    if (entry.fileName().isEmpty() || !entry.open(QIODevice::ReadOnly))
        return {};
    bool inMainGroup = false;
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("TryExec="))) {
            const QFileInfo program(line.mid(8));
            return program.isAbsolute() && program.isExecutable() ? program.absoluteFilePath() : QString();
        }
    }
    return {};
}

// Started at login: the installed program, which outlives a build folder that ran the app.
QString loginProgram()
{
    const QString installed = installedProgram();
    return installed.isEmpty() ? program() : installed;
}

void writeAutostartEntry()
{
    const QString path = autostartPath();
    const QString program = loginProgram();
    const QStringList command{QStringLiteral("env"), quoted(QStringLiteral("ZORIM_HOME=") + Containers::home()),
                              quoted(program), NotificationAgent::option};
    // TryExec: after an uninstall the desktop skips the entry rather than start a missing program.
    const QByteArray text = "[Desktop Entry]\nType=Application\nName=Zorim alarms\nNoDisplay=true\nTryExec="
        + program.toUtf8() + "\nExec=" + command.join(QLatin1Char(' ')).toUtf8() + "\n";
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return;
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    if (!file.commit())
        qCWarning(notificationsLog) << "cannot write the autostart entry" << path;
}

void keepAutostartEntry(bool keeps)
{
    if (keeps)
        writeAutostartEntry();
    else
        QFile::remove(autostartPath());
}

void openApp(const DeliveredNotification& notification)
{
    const QByteArray json = QJsonDocument(notification.toJson()).toJson(QJsonDocument::Compact);
    if (program().isEmpty()
        || !QProcess::startDetached(program(), {NotificationAgent::openOption, QString::fromUtf8(json)}))
        qCWarning(notificationsLog) << "cannot open the app for" << notification.request.identifier;
}

} // namespace

NotificationAgent::NotificationAgent(Opener opener, BadgeCount badgeCount, QObject* parent)
    : QObject(parent)
    , m_opener(opener ? std::move(opener) : Opener(openApp))
    , m_badgeCount(std::move(badgeCount))
    , m_lock(RunningCopy::defaultFolder() + QStringLiteral("/notification-agent.lock"))
    , m_watcher(this)
    , m_timer(this)
    , m_dayTimer(this)
    , m_desktop(std::make_shared<DesktopNotifications>())
{
    m_lock.setStaleLockTime(0);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NotificationAgent::deliverDueRequests);
    m_dayTimer.setSingleShot(true);
    m_dayTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dayTimer, &QTimer::timeout, this, &NotificationAgent::dayBegan);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString& folder) {
        // The app's lock and socket come and go there with it.
        if (folder == RunningCopy::defaultFolder())
            appIsRunning();
        else
            followRecord();
    });
}

NotificationAgent::~NotificationAgent()
{
    agentStaysForBadge() = false;
}

void NotificationAgent::setProgram(const QString& path)
{
    program() = path;
}

void NotificationAgent::followPendingRequests(bool hasWork)
{
    if (program().isEmpty())
        return;
    keepAutostartEntry(hasWork || agentStaysForBadge());
    if (!hasWork)
        return;
    // An agent that already runs leaves at once.
    QProcess::startDetached(program(), {option});
}

bool NotificationAgent::start()
{
    if (!m_lock.tryLock(0))
        return false;
    DesktopNotifications::followAnswers(this);
    connect(new NotificationRecordWatch(m_record, this), &NotificationRecordWatch::changed, this,
            &NotificationAgent::followRecord);
    // An app that starts is met at once, so its end is heard of: its to-dos may have changed.
    m_watcher.addPath(RunningCopy::defaultFolder());
    // The badge may be switched off in the settings, with the app open: the agent kept for it
    // ends then, not once the app has.
    const QString settings = QFileInfo(Defaults::standard()->filePath()).path();
    PrivateFiles::makeFolder(settings);
    m_watcher.addPath(settings);
    connect(new SystemClockChanges(this), &SystemClockChanges::changed, this, &NotificationAgent::clockChanged);
    // The day may have changed since the app last counted (or the desktop session is new);
    // counted first, as the count decides whether an agent without requests stays.
    QMetaObject::invokeMethod(this, &NotificationAgent::recountBadge, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &NotificationAgent::deliverDueRequests, Qt::QueuedConnection);
    return true;
}

void NotificationAgent::clockChanged()
{
    m_record.rearm(QDateTime::currentDateTime());
    recountBadge();
    followRecord();
}

void NotificationAgent::recountBadge()
{
    if (!m_badgeCount)
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The first moment of the next day, also where midnight is skipped.
    m_dayTimer.start(
        std::chrono::milliseconds(std::clamp<qint64>(now.msecsTo(now.date().addDays(1).startOfDay()), 0, INT_MAX)));
    // The count reads the app's store: never under the record's lock. An unreadable store
    // keeps no agent for the badge.
    const std::optional<BadgeOutlook> outlook = m_badgeCount();
    m_badgeChangesLater = outlook && outlook->changesOnALaterDay;
    agentStaysForBadge() = m_badgeChangesLater;
    // The running app sets the badge for itself.
    if (!outlook || appIsRunning())
        return;
    const int badge = qMax(0, outlook->count);
    // A count that stands as it was is not written.
    const int recorded = m_record.badge();
    const bool kept = recorded == badge || m_record.setBadge(badge);
    if (kept && (!m_badgePublished || recorded != badge)) {
        DesktopNotifications::publishBadge(badge);
        m_badgePublished = true;
    }
}

void NotificationAgent::dayBegan()
{
    recountBadge();
    followRecord();
}

void NotificationAgent::deliverDueRequests()
{
    if (!appIsRunning()) {
        const QList<DeliveredNotification> due =
            m_record.takeDue(QDateTime::currentDateTime()).value_or(QList<DeliveredNotification>());
        std::optional<int> badge;
        for (const DeliveredNotification& notification : due) {
            if (notification.request.content.badge && m_record.authorized().value_or(false))
                badge = qMax(0, *notification.request.content.badge);
        }
        if (badge)
            m_record.setBadge(*badge);
        QList<DeliveredNotification> unshown;
        for (const DeliveredNotification& notification : std::as_const(due)) {
            if (!m_desktop->show(notification, true))
                unshown << notification;
        }
        // The app tells of them at its next start.
        if (!unshown.isEmpty())
            m_record.keepUnshown(unshown);
        if (badge)
            DesktopNotifications::publishBadge(*badge);
    }
    followRecord();
}

void NotificationAgent::followRecord()
{
    const std::optional<QDateTime> earliest = m_record.earliestTriggerDate();
    // A request whose time had passed when it was added stays pending but never fires.
    if (!earliest) {
        m_timer.stop();
        // The to-dos may have changed since the last count, with the app or without.
        recountBadge();
        // Started at login again only while a later day changes the badge.
        if (!program().isEmpty())
            keepAutostartEntry(m_badgeChangesLater);
        // A damaged file may yet be mended by the app.
        if (!m_record.isDamaged() && !m_badgeChangesLater)
            emit finished();
        return;
    }
    const qint64 wait = std::clamp<qint64>(QDateTime::currentDateTime().msecsTo(*earliest), 0, INT_MAX);
    m_timer.start(std::chrono::milliseconds(wait));
}

bool NotificationAgent::appIsRunning()
{
    if (m_app)
        return true;
    auto* app = new QLocalSocket(this);
    app->connectToServer(RunningCopy::socketPath(RunningCopy::defaultFolder()));
    if (!app->waitForConnected(appAnswerMs)) {
        delete app;
        return false;
    }
    m_app = app;
    // When the app ends, what it has not delivered is the agent's again, and its to-dos
    // may have changed what a later day shows.
    connect(app, &QLocalSocket::disconnected, this, [this, app] {
        app->deleteLater();
        m_app = nullptr;
        recountBadge();
        deliverDueRequests();
    });
    return true;
}

void NotificationAgent::actionInvoked(uint desktopId, const QString&)
{
    if (const auto notification = m_desktop->takeShown(desktopId))
        m_opener(*notification);
}

void NotificationAgent::notificationClosed(uint desktopId, uint)
{
    m_desktop->forget(desktopId);
}

} // namespace Platform
