#include "PinnedTimeZone.h"
#include "Analytics.h"
#include "Common/Date.h"
#include "Common/Clock.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/UuidText.h"
#include "StateTestSupport.h"
#include "State/CalendarControl.h"
#include "State/ZorimApp.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"
#include "UserNotificationCenter.h"
#include "ZorimUserDefaults.h"

#include <QCoroTask>
#include <QDir>
#include <QCloseEvent>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <QWindow>
#include <atomic>
#include <memory>

namespace {

// The lines written under the store's logger category while a test runs.
QStringList coreDataLines;

void recordCoreDataLines(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QString::fromLatin1(context.category) == QLatin1String("ZORIM_coreData"))
        coreDataLines.append(message);
}

QString storePath(const TemporaryHome& home)
{
    return QDir(home.path()).filePath("AppGroups/group.com.zorim.planner.beta/Zorim.sqlite");
}

int coreDataErrorEvents()
{
    int count = 0;
    for (const auto& event : Platform::Analytics::recorded()) {
        if (event.value("event").toString() == QLatin1String("ZORIM_ERROR")
            && event.value("parameters").toObject().contains("T_COREDATA"))
            ++count;
    }
    return count;
}

TodoModel todo(TodoModel::TodoType type, const QString& text, std::optional<QDateTime> date, bool completed)
{
    TodoModel model;
    model.id = QUuid::createUuid();
    model.type = type;
    model.todo = text;
    model.date = date;
    model.completed = completed;
    return model;
}

// A badge the store never counts: whatever replaces it was counted.
constexpr int unchangedBadge = 99;

// Asks the app before closing, as the program's window does.
class AskingWindow : public QWindow
{
public:
    explicit AskingWindow(ZorimApp& app)
        : m_app(app)
    {
    }

protected:
    void closeEvent(QCloseEvent* event) override { event->setAccepted(m_app.closeScene()); }

private:
    ZorimApp& m_app;
};

} // namespace

class AppLaunchAndPhaseTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        coreDataLines.clear();
    }
    void cleanup() { m_home.reset(); }

    void launchReport_data()
    {
        QTest::addColumn<bool>("loadFails");
        QTest::newRow("store loads") << false;
        QTest::newRow("store fails to load") << true;
    }
    void launchReport()
    {
        QFETCH(bool, loadFails);
        if (loadFails)
            QVERIFY(QDir().mkpath(storePath(*m_home)));
        ZorimApp app(nullptr);
        const auto previous = qInstallMessageHandler(recordCoreDataLines);
        app.launchViewAppeared();
        QTRY_VERIFY(!app.isLaunch());
        qInstallMessageHandler(previous);

        const QString location = "[🌱] " + QUrl::fromLocalFile(storePath(*m_home)).toString();
        if (loadFails) {
            QCOMPARE(coreDataLines.size(), 2);
            QVERIFY(coreDataLines.first().startsWith("[❌] "));
            QCOMPARE(coreDataLines.last(), location);
            QCOMPARE(coreDataErrorEvents(), 1);
        } else {
            QCOMPARE(coreDataLines, QStringList{location});
            QCOMPARE(coreDataErrorEvents(), 0);
        }
    }

    // A second run finds what the first stored, also what was still pending in a provider
    // when it ended. The screens hand the program-wide providers the app's store: the app's
    // end takes it back, so that none of it runs on into the program's exit.
    void secondRunFindsTheSameStore()
    {
        const TodoModel kept = todo(TodoModel::TodoType::someday, "kept", std::nullopt, false);
        std::weak_ptr<Platform::ManagedObjectContext> handedOut;
        {
            ZorimApp app(nullptr);
            app.launchViewAppeared();
            const auto context = app.coreData()->backgroundContext();
            TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
            SomedayTodoProvider::shared().configure(context, nullptr);
            QCoro::waitFor(SomedayTodoProvider::shared().createTodo(kept, false));
            handedOut = context;
        }
        QVERIFY(handedOut.expired());
        ZorimApp app(nullptr);
        app.launchViewAppeared();
        SomedayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        const auto stored = QCoro::waitFor(SomedayTodoProvider::shared().readTodo());
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().id, kept.id);
    }

    void scenePhases_data()
    {
        QTest::addColumn<ZorimApp::ScenePhase>("phase");
        QTest::addColumn<bool>("badgeSetting");
        QTest::addColumn<int>("badge");
        QTest::addColumn<bool>("selectsOpenedDay");
        // Two open to-dos today, one completed, one tomorrow: the badge counts today's open ones.
        QTest::newRow("background, badge on") << ZorimApp::ScenePhase::background << true << 2 << false;
        QTest::newRow("background, badge off") << ZorimApp::ScenePhase::background << false << 0 << false;
        // The badge follows the store's writes while the app runs, in every phase.
        QTest::newRow("inactive") << ZorimApp::ScenePhase::inactive << true << 2 << false;
        QTest::newRow("active") << ZorimApp::ScenePhase::active << true << 2 << true;
    }
    void scenePhases()
    {
        QFETCH(ZorimApp::ScenePhase, phase);
        QFETCH(bool, badgeSetting);
        QFETCH(int, badge);
        QFETCH(bool, selectsOpenedDay);

        ZorimApp app(nullptr);
        app.launchViewAppeared();
        TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(badgeSetting);
        auto& center = Platform::UserNotificationCenter::current();
        // A count the app never makes; the launch's own count of the empty store may still
        // come after it, as the badge follows the store while the app runs.
        center.setBadgeCount(unchangedBadge, {});
        const QDateTime today = Clock::now();
        const QDateTime nextWeek = Date::addDay(today, 7);
        for (const auto& model :
             {todo(TodoModel::TodoType::today, "a", today, false), todo(TodoModel::TodoType::today, "b", today, false),
              todo(TodoModel::TodoType::today, "c", today, true),
              todo(TodoModel::TodoType::today, "d", Date::addDay(today, 1), false)})
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(model));
        const TodoModel opened = todo(TodoModel::TodoType::today, "opened", nextWeek, false);
        QCoro::waitFor(TodayTodoProvider::shared().createTodo(opened));

        app.appDelegate().pushControl().setReceiveTodoId(uuidText(opened.id));
        CalendarControl* calendar = ZorimState::shared().calendarControl();
        calendar->changeSelectedDate(today);

        QCoro::waitFor(app.changeScenePhase(phase));
        QTRY_COMPARE(center.badgeCount(), badge);
        if (selectsOpenedDay)
            QTRY_VERIFY(Date::isSameDay(calendar->currentSelectedDate(), nextWeek));
        else
            QVERIFY(Date::isSameDay(calendar->currentSelectedDate(), today));
    }

    void timeZoneIsReadAgainWhenActive_data()
    {
        QTest::addColumn<ZorimApp::ScenePhase>("phase");
        QTest::addColumn<qint64>("hour");
        // Noon in UTC is 13:00 in Berlin and 01:00 in Auckland in January.
        QTest::newRow("active") << ZorimApp::ScenePhase::active << qint64(1);
        QTest::newRow("inactive") << ZorimApp::ScenePhase::inactive << qint64(13);
    }
    void timeZoneIsReadAgainWhenActive()
    {
        QFETCH(ZorimApp::ScenePhase, phase);
        QFETCH(qint64, hour);
        pinTimeZone("Europe/Berlin");
        const auto repin = qScopeGuard([] { pinTimeZone("Europe/Berlin"); });
        const QDateTime noon(QDate(2024, 1, 15), QTime(12, 0), Qt::UTC);
        QCOMPARE(Date::hour(noon), 13);

        // The zone changes while the app is away.
        qputenv("TZ", "Pacific/Auckland");
        tzset();
        QCOMPARE(Date::hour(noon), 13);
        ZorimApp app(nullptr);
        QCoro::waitFor(app.changeScenePhase(phase));
        QCOMPARE(Date::hour(noon), hour);
    }

    // A window standing for the home screen, shown to the app and drawn once: the app brings
    // the alarms in line only after the rows are on the screen.
    static std::unique_ptr<QQuickWindow> drawnHomeScreen(ZorimApp& app)
    {
        auto window = std::make_unique<QQuickWindow>();
        window->resize(120, 120);
        // Drawn without being in front.
        window->setFlags(Qt::ToolTip);
        app.homeScreenShown(window.get());
        // Told on the thread that renders.
        const auto swapped = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(
            window.get(), &QQuickWindow::frameSwapped, window.get(), [swapped] { *swapped = true; },
            Qt::DirectConnection);
        window->show();
        [&] { QTRY_VERIFY(*swapped); }();
        // The app learns of the frame through its queue.
        QCoreApplication::processEvents();
        return window;
    }

    // A start in another zone than the last run's brings the pending alarms in line once the
    // home screen is drawn, before the app is first in front: a to-do stored without a zone (by
    // earlier versions) rings at the moment it named, on the new clock.
    void aStartInAnotherZoneAlignsTheAlarms()
    {
        pinTimeZone("Europe/Berlin");
        const auto repin = qScopeGuard([] {
            pinTimeZone("Europe/Berlin");
            Clock::unpin();
        });
        Clock::pin(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::LocalTime));
        auto& center = Platform::UserNotificationCenter::current();
        TodoModel older = todo(TodoModel::TodoType::today, "Older", QDateTime(QDate(2024, 3, 5), QTime(0, 0)), false);
        older.timeZone = QString();
        older.options = {TodoOption::alarm(QDateTime(QDate(2024, 3, 5), QTime(9, 0)))};
        const auto pendingAt = [&](int hour) {
            const auto pending = pendingWithId(center, uuidText(older.id));
            return pending && pending->trigger->dateComponents == Platform::DateComponents{2024, 3, 5, hour, 0, {}};
        };
        {
            ZorimApp app(nullptr);
            app.launchViewAppeared();
            QTRY_VERIFY(!app.isLaunch());
            TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
            SomedayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(older));
            const auto home = drawnHomeScreen(app);
            // In front once in Berlin: the alarms are in line there.
            QCoro::waitFor(app.changeScenePhase(ZorimApp::ScenePhase::active));
            QTRY_VERIFY(pendingAt(9));
        }
        pinTimeZone("Asia/Tokyo");
        ZorimApp app(nullptr);
        QVERIFY(qGuiApp->applicationState() != Qt::ApplicationActive);
        app.launchViewAppeared();
        QTRY_VERIFY(!app.isLaunch());
        TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        SomedayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        const auto home = drawnHomeScreen(app);
        // 9:00 in Berlin is 17:00 in Tokyo.
        QTRY_VERIFY(pendingAt(17));
    }

    // The window's close runs the background phase, then quits, however quickly that phase ends:
    // before the store has loaded there is nothing to count and it ends within the close itself.
    void aCloseQuitsOnce_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("store loaded") << true;
        QTest::newRow("during the launch") << false;
    }
    void aCloseQuitsOnce()
    {
        QFETCH(bool, loaded);
        ZorimApp app(nullptr);
        if (loaded) {
            app.launchViewAppeared();
            QTRY_VERIFY(!app.isLaunch());
        }
        TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
        AskingWindow window(app);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTimer::singleShot(0, &window, &QWindow::close);
        QTimer stuck;
        stuck.callOnTimeout([] { QCoreApplication::exit(1); });
        stuck.start(30000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!window.isVisible());
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_MAIN(AppLaunchAndPhaseTests)
#include "AppLaunchAndPhaseTests.moc"
