#pragma once

#include "AppDelegate.h"
#include "Data/WatchCommandSender.h"
#include "ZorimAppExport.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QObject>
#include <QQuickWindow>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <QTimeZone>
#include <optional>

class QJSEngine;
class QQmlEngine;

class ZorimWatchConnection;

// The application: its delegate, the store object and the watch connection for the whole
// run, whether the launch screen still shows, and what follows the scene's phases. In QML
// it is the singleton ZorimApp, the one the program entry made.
class ZORIM_APP_EXPORT ZorimApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLaunch READ isLaunch NOTIFY isLaunchChanged FINAL)
    Q_PROPERTY(ZorimCoreData* coreData READ coreData CONSTANT FINAL)
    // The watch connection as screens hold it.
    Q_PROPERTY(WatchCommandSender* watchCommandSender READ watchCommandSender CONSTANT FINAL)
    // What the user must hear about the store file, in words: that it could not be opened, or
    // where an unreadable one was kept (at every start until read); empty when there is
    // nothing to say.
    Q_PROPERTY(QString storeNotice READ storeNotice NOTIFY storeNoticeChanged FINAL)
    // The alarms the desktop could not show, in words, until the user has read them (also
    // those of a run or an agent before); empty when there are none.
    Q_PROPERTY(QString alarmNotice READ alarmNotice NOTIFY alarmNoticeChanged FINAL)

public:
    enum class ScenePhase { active, inactive, background };
    Q_ENUM(ScenePhase)

    // Follows the application's state as the scene phase from now on. No default argument:
    // QML would make a second application of its own instead of calling create().
    explicit ZorimApp(QObject* parent);
    ~ZorimApp() override;

    static ZorimApp* create(QQmlEngine*, QJSEngine*);

    AppDelegate& appDelegate() const { return *m_appDelegate; }
    ZorimCoreData* coreData() const { return m_coreData; }
    const std::shared_ptr<ZorimWatchConnection>& watchConnection() const { return m_watchConnection; }
    WatchCommandSender* watchCommandSender() const { return m_watchCommandSender; }
    bool isLaunch() const { return m_isLaunch; }
    QString storeNotice() const { return m_storeNotice; }
    QString alarmNotice() const { return m_alarmNotice; }

    // The launch screen came into view: starts the platform services and loads the store;
    // the launch ends on a later turn of the event loop, however the load went.
    Q_INVOKABLE void launchViewAppeared();
    // The home screen came into view in `window`: once the first frame showing it is drawn,
    // the work that screen does not show starts (the alarms brought in line with the whole
    // store), so that it does not hold back the first frame with the rows.
    Q_INVOKABLE void homeScreenShown(QQuickWindow* window);
    // The window asks to close; answers whether it may. The first request takes the scene to
    // the background and then quits, which asks again and is let through; requests meanwhile
    // wait for the phase.
    Q_INVOKABLE bool closeScene();
    // The user has read the store notice.
    Q_INVOKABLE void dismissStoreNotice();
    // The user has read the alarm notice: its alarms are not told again.
    Q_INVOKABLE void dismissAlarmNotice();

    // Done when what the phase starts has finished.
    QCoro::Task<> changeScenePhase(ScenePhase phase);

signals:
    void isLaunchChanged();
    void storeNoticeChanged();
    void alarmNoticeChanged();

private:
    void configureCloudServices();
    void coreDataHandler();
    QCoro::Task<> updateBadgeCountIfNeeded();
    // Once the home screen's first frame is drawn, in a zone other than the pending alarms were
    // last brought in line with in this run (or not yet): brings them in line with the store,
    // and keeps the zone for the next start.
    QCoro::Task<> alignAlarmsToZone();
    // The first frame showing the home screen is drawn.
    void homeScreenDrawn();
    void fetchCurrentDateIfNeeded();
    // Tells where the unreadable store file was kept, until the user has read it.
    void tellStoreSetAside(const QString& keptPath);
    // `keptPath`: the file set aside that the notice tells of, if it tells of one.
    void setStoreNotice(const QString& notice, const std::optional<QString>& keptPath = std::nullopt);
    void tellUnshownAlarms(const QList<Platform::DeliveredNotification>& unshown);

    const std::shared_ptr<AppDelegate> m_appDelegate;
    ZorimCoreData* const m_coreData;
    const std::shared_ptr<ZorimWatchConnection> m_watchConnection;
    WatchCommandSender* const m_watchCommandSender;
    bool m_isLaunch = true;
    bool m_isHomeScreenDrawn = false;
    // Follows the window's frames until the first one showing the home screen is drawn.
    QList<QMetaObject::Connection> m_homeFrameWatch;
    QString m_storeNotice;
    std::optional<QString> m_noticeKeptPath;
    QList<Platform::DeliveredNotification> m_unshownAlarms;
    QString m_alarmNotice;
    enum class Closing { no, inBackgroundPhase, done };
    Closing m_closing = Closing::no;
    std::optional<QTimeZone> m_alarmsZone;
};
