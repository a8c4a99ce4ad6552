#include "Common/Clock.h"
#include "Data/TodayTodoProvider.h"
#include "Data/UuidText.h"
#include "QuickItems.h"
#include "State/ZorimApp.h"
#include "StateTestSupport.h"
#include "TemporaryHome.h"

#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUuid>

// What the start leaves until the first frame with the day's rows is drawn, each in a process
// of its own: a window of an earlier test may still be finishing what it began.
class StartDeferralTests : public QObject
{
    Q_OBJECT

private slots:
    // The alarms are brought in line with the whole store once the first frame with the day's
    // rows is drawn, not before it: on a large store that read would hold back the rows.
    void theAlarmsAreAlignedAfterTheFirstFrameWithTheRows()
    {
        TemporaryHome home;
        TodoModel todo;
        todo.id = QUuid::createUuid();
        todo.type = TodoModel::TodoType::today;
        todo.todo = QStringLiteral("Call");
        todo.date = Clock::now();
        todo.options = {TodoOption::alarm(Clock::now().addSecs(3600))};
        {
            // Stored without its alarm: only the alignment schedules it.
            ZorimApp earlierRun(nullptr);
            earlierRun.launchViewAppeared();
            TodayTodoProvider::shared().configure(earlierRun.coreData()->backgroundContext(), nullptr);
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
        }
        auto& center = Platform::UserNotificationCenter::current();
        QVERIFY(!pendingWithId(center, uuidText(todo.id)));

        ZorimApp app(nullptr);
        QQmlApplicationEngine engine;
        auto* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);

        // Whether the alarm was pending as each frame showing the row was about to be drawn.
        QList<bool> alarmedAtRowFrames;
        connect(window, &QQuickWindow::afterAnimating, this, [&] {
            auto* homeView = window->findChild<QQuickItem*>(QStringLiteral("homeView"));
            const auto* rows =
                homeView && homeView->isVisible() ? findItem(homeView, QStringLiteral("todayRows")) : nullptr;
            if (rows && rows->property("count").toInt() == 1)
                alarmedAtRowFrames.append(pendingWithId(center, uuidText(todo.id)).has_value());
        });
        QTRY_VERIFY(!alarmedAtRowFrames.isEmpty());
        QCOMPARE(alarmedAtRowFrames.first(), false);
        QTRY_VERIFY(pendingWithId(center, uuidText(todo.id)));
    }
};

QTEST_MAIN(StartDeferralTests)
#include "StartDeferralTests.moc"
