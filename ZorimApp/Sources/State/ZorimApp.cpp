#include "ZorimApp.h"

#include "CloudServices.h"
#include "Common/Clock.h"
#include "LocalTimeZone.h"
#include "Common/Localized.h"
#include "Common/ZRAuth.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "Data/SharedProviders.h"
#include "Data/WatchCommandSender.h"
#include "Data/ZorimWatchConnection.h"
#include "ZRNotification.h"
#include "ZorimState.h"
#include "ZorimUserDefaults.h"

#include <QDir>
#include <QGuiApplication>
#include <QJSEngine>
#include <atomic>

namespace {

const QString launchView = QStringLiteral("LaunchView");

// One handler for each kind of value a store report may carry; a failure is taken as the
// exception it is.
template<typename... Handlers>
struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
ZorimApp* instance = nullptr;

// The zone the pending alarms were last brought in line in, kept between runs: a start in
// another zone brings them in line as soon as the store has loaded, before the app is first
// in front.
ZorimUserDefault<QString>& alignedAlarmsZone()
{
    static ZorimUserDefault<QString> zone(ZorimUserDefaults::appGroupIdentifier(), QStringLiteral("alarmsZone"),
                                          QString());
    return zone;
}

ZorimApp::ScenePhase phaseOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return ZorimApp::ScenePhase::active;
    case Qt::ApplicationInactive:
        return ZorimApp::ScenePhase::inactive;
    default:
        return ZorimApp::ScenePhase::background;
    }
}

} // namespace

ZorimApp::ZorimApp(QObject* parent)
    : QObject(parent)
    , m_appDelegate(std::make_shared<AppDelegate>())
    , m_coreData(new ZorimCoreData(this))
    , m_watchConnection(ZorimWatchConnection::create())
    , m_watchCommandSender(new WatchCommandSender(m_watchConnection, this))
{
    instance = this;
    // Backups are named by the app's one clock.
    m_coreData->setClock([] { return Clock::now(); });
    m_appDelegate->setUnshownHandler([](const QList<Platform::DeliveredNotification>& unshown) {
        // Told on the centre's thread; the application object outlives the centre's worker.
        QMetaObject::invokeMethod(
            qApp,
            [unshown] {
                if (instance)
                    instance->tellUnshownAlarms(unshown);
            },
            Qt::QueuedConnection);
    });
    m_appDelegate->willFinishLaunching();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { changeScenePhase(phaseOf(state)); });
}

ZorimApp::~ZorimApp()
{
    releaseSharedProviders();
    if (instance == this)
        instance = nullptr;
}

ZorimApp* ZorimApp::create(QQmlEngine*, QJSEngine*)
{
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

void ZorimApp::launchViewAppeared()
{
    configureCloudServices();
    coreDataHandler();
}

void ZorimApp::configureCloudServices()
{
    Platform::CloudServices::configure();
    ZRAuth::shared().verifyUserAuth();
}

void ZorimApp::coreDataHandler()
{
    m_coreData->setLogHandler([this](const ZorimCoreData::LoadReport& report) {
        std::visit(Overloaded{[](const QString& location) { ZRLog::i(location, Logger::coreData(), launchView); },
                              [this](const std::exception& failure) {
                                  const AppError error = AppError::of(failure);
                                  ZRLog::e(error, Logger::coreData(), launchView, Logger::AnalyticsLogType::coreData);
                                  // Every write would fail from here on.
                                  setStoreNotice(localizedFormat(localized(QStringLiteral("store_open_failed_message")),
                                                                 {error.reason()}));
                              }},
                   report);
    });
    connect(m_coreData, &ZorimCoreData::storeSetAside, this, [this](const QString& keptPath) {
        ZRLog::e(QStringLiteral("Unreadable store kept as ") + keptPath, Logger::coreData(), launchView,
                 Logger::AnalyticsLogType::coreData);
        tellStoreSetAside(keptPath);
    });
    m_coreData->setUpdatedRemote([](const RemoteHistoryResult& result) {
        std::visit(
            Overloaded{
                [](const RemoteHistory& history) {
                    ZRLog::d(QStringLiteral("Remote changes merged: %1 transactions").arg(history.transactions.size()),
                             Logger::coreData(), launchView);
                },
                [](const std::exception& failure) {
                    ZRLog::e(QStringLiteral("Remote changes not merged: ")
                                 + QString::fromUtf8(AppError::of(failure).what()),
                             Logger::coreData(), launchView, Logger::AnalyticsLogType::coreData);
                }},
            result);
    });
    m_coreData->load([this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_isLaunch = false;
                emit isLaunchChanged();
            },
            Qt::QueuedConnection);
    });
    // A store set aside by a run that ended before its user was told; a store that cannot be
    // opened now is told first.
    if (m_storeNotice.isEmpty()) {
        if (const auto keptPath = m_coreData->untoldSetAside())
            tellStoreSetAside(*keptPath);
    }
}

void ZorimApp::homeScreenShown(QQuickWindow* window)
{
    if (!window || m_isHomeScreenDrawn)
        return;
    // Both on the render thread: a synchronisation that follows this call takes the home
    // screen into its frame, and the swap after it has drawn that frame.
    auto synced = std::make_shared<std::atomic<bool>>(false);
    m_homeFrameWatch << connect(
        window, &QQuickWindow::afterSynchronizing, this, [synced] { *synced = true; }, Qt::DirectConnection);
    m_homeFrameWatch << connect(
        window, &QQuickWindow::frameSwapped, this,
        [this, synced] {
            if (*synced)
                QMetaObject::invokeMethod(this, &ZorimApp::homeScreenDrawn, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void ZorimApp::homeScreenDrawn()
{
    if (m_isHomeScreenDrawn)
        return;
    m_isHomeScreenDrawn = true;
    for (const QMetaObject::Connection& connection : std::exchange(m_homeFrameWatch, {}))
        disconnect(connection);
    // Started in another zone than the alarms were scheduled in. With no zone kept (the first
    // run of this version), the first time in front brings them in line.
    const QString kept = alignedAlarmsZone().wrappedValue();
    if ((qGuiApp && qGuiApp->applicationState() == Qt::ApplicationActive)
        || (!kept.isEmpty() && kept != QString::fromUtf8(Platform::LocalTimeZone::current().id())))
        alignAlarmsToZone();
}

QCoro::Task<> ZorimApp::changeScenePhase(ScenePhase phase)
{
    switch (phase) {
    case ScenePhase::background:
        co_await updateBadgeCountIfNeeded();
        break;
    case ScenePhase::active: {
        // The user may have travelled or changed the zone while away: alarms of to-dos planned
        // without a zone show another clock time now.
        Platform::LocalTimeZone::reload();
        fetchCurrentDateIfNeeded();
        co_await alignAlarmsToZone();
        break;
    }
    case ScenePhase::inactive:
        break;
    }
}

QCoro::Task<> ZorimApp::alignAlarmsToZone()
{
    const QTimeZone zone = Platform::LocalTimeZone::current();
    if (!m_isHomeScreenDrawn || !m_storeNotice.isEmpty() || m_alarmsZone == zone)
        co_return;
    m_alarmsZone = zone;
    if (co_await ZorimState::shared().notification()->alignAlarms())
        alignedAlarmsZone().setWrappedValue(QString::fromUtf8(zone.id()));
}

QCoro::Task<> ZorimApp::updateBadgeCountIfNeeded()
{
    return ZorimState::shared().notification()->updateBadgeCountIfNeeded();
}

void ZorimApp::fetchCurrentDateIfNeeded()
{
    m_appDelegate->pushControl().updateDateIfNeeded(ZorimState::shared().calendarControl());
}

bool ZorimApp::closeScene()
{
    if (m_closing != Closing::no)
        return m_closing == Closing::done;
    m_closing = Closing::inBackgroundPhase;
    [](ZorimApp* app) -> QCoro::Task<> {
        co_await app->changeScenePhase(ScenePhase::background);
        app->m_closing = Closing::done;
        QCoreApplication::quit();
    }(this);
    return false;
}

void ZorimApp::dismissStoreNotice()
{
    const auto told = m_noticeKeptPath;
    setStoreNotice({});
    if (told)
        m_coreData->setAsideTold(*told);
}

void ZorimApp::dismissAlarmNotice()
{
    Platform::UserNotificationCenter::current().forgetUnshown(std::exchange(m_unshownAlarms, {}));
    if (m_alarmNotice.isEmpty())
        return;
    m_alarmNotice.clear();
    emit alarmNoticeChanged();
}

void ZorimApp::tellUnshownAlarms(const QList<Platform::DeliveredNotification>& unshown)
{
    m_unshownAlarms = unshown;
    QStringList lines;
    for (const Platform::DeliveredNotification& each : unshown) {
        const Platform::NotificationContent& content = each.request.content;
        QStringList words{content.title};
        for (const QString& line : {content.subtitle, content.body}) {
            if (!line.isEmpty())
                words << line;
        }
        lines << words.join(QStringLiteral(": "));
    }
    const QString notice = unshown.isEmpty()
        ? QString()
        : localizedFormat(localized(QStringLiteral("alarm_unshown_message")), {lines.join(QLatin1Char('\n'))});
    if (m_alarmNotice == notice)
        return;
    m_alarmNotice = notice;
    emit alarmNoticeChanged();
}

void ZorimApp::tellStoreSetAside(const QString& keptPath)
{
    setStoreNotice(
        localizedFormat(localized(QStringLiteral("store_set_aside_message")), {QDir::toNativeSeparators(keptPath)}),
        keptPath);
}

void ZorimApp::setStoreNotice(const QString& notice, const std::optional<QString>& keptPath)
{
    m_noticeKeptPath = keptPath;
    if (m_storeNotice == notice)
        return;
    m_storeNotice = notice;
    emit storeNoticeChanged();
}
