#include "CloudServices.h"
#include "Common/Localized.h"
#include "Common/Clock.h"
#include "Data/TodayTodoProvider.h"
#include "State/ZorimApp.h"
#include "State/ZorimState.h"
#include "QuickItems.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUuid>

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool isLoaded(const QString& name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && QString::fromLocal8Bit(maps.readAll()).contains(name);
}

// A shown button with these words at or under `item`.
QQuickItem* findButton(QQuickItem* item, const QString& text)
{
    if (item->isVisible() && item->inherits("QQuickAbstractButton") && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findButton(child, text))
            return found;
    }
    return nullptr;
}

} // namespace

class LaunchTests : public QObject
{
    Q_OBJECT

private slots:
    void launchScreenUntilTheStoreHasLoadedThenHome()
    {
        TemporaryHome home;
        const QString store = *ZorimCoreData().persistenceController().storeURL() + QStringLiteral("/Zorim.sqlite");
        {
            ZorimApp app(nullptr);
            QQmlApplicationEngine engine;
            engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
            engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
            QCOMPARE(engine.rootObjects().size(), 1);
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
            QVERIFY(window);
            QCOMPARE(window->size(), QSize(390, 844));

            // The store has loaded within the launch screen's appearance; the screen goes on a later turn.
            QVERIFY(app.isLaunch());
            QCOMPARE(Platform::CloudServices::configureCount(), 1);
            QVERIFY(window->findChild<QQuickItem*>(QStringLiteral("launchView")));
            const QString shot = qEnvironmentVariable("ZORIM_LAUNCH_SCREENSHOT");
            if (!shot.isEmpty())
                QVERIFY(window->grabWindow().save(shot));

            QTRY_VERIFY(!app.isLaunch());
            // The launch screen stays until the home screen has its lists.
            QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
            QVERIFY(window->findChild<QQuickItem*>(QStringLiteral("homeView"))->isVisible());
            // QML reaches the very root state and application the program holds.
            QCOMPARE(engine.singletonInstance<ZorimState*>(qmlTypeId("ZorimApp", 1, 0, "ZorimState")),
                     &ZorimState::shared());
            QCOMPARE(engine.singletonInstance<ZorimApp*>(qmlTypeId("ZorimApp", 1, 0, "ZorimApp")), &app);
            QCOMPARE(Platform::CloudServices::configureCount(), 1);
        }
        // The store closes with the app, as a program that ends cleanly closes it: its log
        // folded in and gone, the file marked as closed whole. A task the app began may still
        // hold a context until its answer is taken on this thread, as the program's end takes it.
        QTRY_VERIFY(!QFile::exists(store + QStringLiteral("-wal")));
        QVERIFY(QFile::exists(store + QStringLiteral("-closed")));
    }

    void theHomeScreensFirstFrameShowsTheDaysTodos()
    {
        TemporaryHome home;
        {
            ZorimApp earlierRun(nullptr);
            earlierRun.launchViewAppeared();
            TodayTodoProvider::shared().configure(earlierRun.coreData()->backgroundContext(), nullptr);
            for (const QString& text : {QStringLiteral("Milk"), QStringLiteral("Bread")}) {
                TodoModel todo;
                todo.id = QUuid::createUuid();
                todo.type = TodoModel::TodoType::today;
                todo.todo = text;
                todo.date = Clock::now();
                QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
            }
        }

        ZorimApp app(nullptr);
        QQmlApplicationEngine engine;
        auto* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);

        // What each frame showing the home screen holds, looked at as it is about to be drawn:
        // whether the empty state is there, and how many of the day's rows.
        QList<std::pair<bool, int>> frames;
        connect(window, &QQuickWindow::afterAnimating, this, [&] {
            auto* homeView = window->findChild<QQuickItem*>(QStringLiteral("homeView"));
            if (!homeView || !homeView->isVisible())
                return;
            const auto* rows = findItem(homeView, QStringLiteral("todayRows"));
            frames.append({findItem(homeView, QStringLiteral("emptyAddButton")) != nullptr,
                           rows ? rows->property("count").toInt() : 0});
        });
        QTRY_VERIFY(!frames.isEmpty() && frames.last().second == 2);
        QCOMPARE(frames.first(), std::make_pair(false, 2));
    }

    void theAllDoneToastLoadsWhenFirstShown()
    {
        TemporaryHome home;
        ZorimApp app(nullptr);
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral(ZORIM_QML_DIR));
        engine.load(QUrl(QStringLiteral("qrc:/ZorimApp/Sources/State/Main.qml")));
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        QVERIFY(!isLoaded("lottieqt"));

        ZorimState::shared().control()->present(ZorimControl::PresentType::completeTodayTodoToast());
        const auto* toast = window->findChild<QQuickItem*>(QStringLiteral("toastPresentation"));
        QTRY_VERIFY(toast->property("contentItem").value<QQuickItem*>());
        QVERIFY(isLoaded("lottieqt"));
    }

    // The home screen's first frame needs neither the controls' style nor the views presented
    // over it: they load when first asked for, and then show and close as before.
    void theLaterViewsLoadWhenTheUserFirstAsks()
    {
        TemporaryHome home;
        ZorimApp app(nullptr);
        QQmlApplicationEngine engine;
        QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);
        QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        QVERIFY(!isLoaded("fusionstyle"));
        // The notice for users of the earlier app rises at each start; Escape closes it.
        const auto* cover = findItem(window->contentItem(), QStringLiteral("bottomSheetPresentation"));
        QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("legacyView")));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!cover->property("contentItem").value<QQuickItem*>());

        const QQuickItem* icon = findItem(window->contentItem(), QStringLiteral("headerIcon"));
        QVERIFY(icon);
        QTest::mouseClick(window, Qt::LeftButton, {},
                          icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint());
        QQuickItem* setting = nullptr;
        QTRY_VERIFY((setting = findItem(window->contentItem(), QStringLiteral("settingView"))) && setting->isVisible());
        const auto* sheet = findItem(window->contentItem(), QStringLiteral("fullScreenPresentation"));
        QTRY_COMPARE(sheet->y(), 0.0);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!findItem(window->contentItem(), QStringLiteral("settingView")));
    }

    void anUnreadableStoreIsKeptAndTheUserToldOnce_data()
    {
        QTest::addColumn<QString>("closedBy");
        QTest::newRow("its button") << QStringLiteral("button");
        QTest::newRow("Return") << QStringLiteral("Return");
        QTest::newRow("Escape") << QStringLiteral("Escape");
    }

    // A store file SQLite cannot read is kept as it was, a new store takes what the user
    // writes, and the user hears of it on the home screen once, closed by its button or a key.
    void anUnreadableStoreIsKeptAndTheUserToldOnce()
    {
        QFETCH(QString, closedBy);
        TemporaryHome home;
        const QString store = *ZorimCoreData().persistenceController().storeURL() + QStringLiteral("/Zorim.sqlite");
        const QByteArray damaged = "not a store at all";
        {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
        }
        {
            ZorimApp app(nullptr);
            QQmlApplicationEngine engine;
            QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
            QVERIFY(window);
            QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
            const QStringList kept = QFileInfo(store).dir().entryList({"Zorim.sqlite.damaged-*"}, QDir::Files);
            QCOMPARE(kept.size(), 1);
            const QString keptPath = QFileInfo(store).dir().filePath(kept.first());
            QFile keptFile(keptPath);
            QVERIFY(keptFile.open(QIODevice::ReadOnly));
            QCOMPARE(keptFile.readAll(), damaged);

            // The notice is built for the telling and goes once read.
            QPointer<QQuickItem> text;
            QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("storeNoticeText")))
                        && text->isVisible());
            QVERIFY(text->property("text").toString().contains(keptPath));
            QQuickItem* ok = findButton(window->contentItem(), localized(QStringLiteral("store_notice_ok")));
            QVERIFY(ok);
            if (closedBy == QStringLiteral("button"))
                QTest::mouseClick(window, Qt::LeftButton, {},
                                  ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
            else
                QTest::keyClick(window, closedBy == QStringLiteral("Return") ? Qt::Key_Return : Qt::Key_Escape);
            QTRY_VERIFY(!text || !text->isVisible());
            QVERIFY(app.property("storeNotice").toString().isEmpty());

            TodayTodoProvider::shared().configure(app.coreData()->backgroundContext(), nullptr);
            TodoModel todo;
            todo.id = QUuid::createUuid();
            todo.type = TodoModel::TodoType::today;
            todo.todo = QStringLiteral("after the damage");
            todo.date = Clock::now();
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
            TodayTodoProvider::shared().configure(nullptr, nullptr);
        }

        ZorimApp nextRun(nullptr);
        QQmlApplicationEngine engine;
        QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);
        QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        QVERIFY(nextRun.property("storeNotice").toString().isEmpty());
        const QQuickItem* text = findItem(window->contentItem(), QStringLiteral("storeNoticeText"));
        QVERIFY(!text || !text->isVisible());
        TodayTodoProvider::shared().configure(nextRun.coreData()->backgroundContext(), nullptr);
        const auto saved = QCoro::waitFor(TodayTodoProvider::shared().readAll());
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().todo, QStringLiteral("after the damage"));
    }

    void aStoreSetAsideIsToldAtTheNextStartWhenTheRunEndedFirst_data()
    {
        QTest::addColumn<bool>("shownFirst");
        QTest::newRow("ended before the home screen") << false;
        QTest::newRow("ended with the notice on the screen") << true;
    }
    // The run that set an unreadable store aside ends before its user has read of it: the next
    // start tells the same words, and once they are read no later start does.
    void aStoreSetAsideIsToldAtTheNextStartWhenTheRunEndedFirst()
    {
        QFETCH(bool, shownFirst);
        TemporaryHome home;
        const QString store = *ZorimCoreData().persistenceController().storeURL() + QStringLiteral("/Zorim.sqlite");
        {
            QFile file(store);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a store at all");
        }
        QString words;
        {
            ZorimApp app(nullptr);
            QQmlApplicationEngine engine;
            if (shownFirst) {
                QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
                QVERIFY(window);
                QQuickItem* text = nullptr;
                QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("storeNoticeText")))
                            && text->isVisible());
            } else {
                app.launchViewAppeared();
            }
            words = app.storeNotice();
        }
        const QStringList kept = QFileInfo(store).dir().entryList({"Zorim.sqlite.damaged-*"}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        QVERIFY(words.contains(QFileInfo(store).dir().filePath(kept.first())));

        {
            ZorimApp nextRun(nullptr);
            QQmlApplicationEngine engine;
            QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
            QVERIFY(window);
            QPointer<QQuickItem> text;
            QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("storeNoticeText")))
                        && text->isVisible());
            QCOMPARE(text->property("text").toString(), words);
            QTest::keyClick(window, Qt::Key_Escape);
            QTRY_VERIFY(!text || !text->isVisible());
        }

        ZorimApp laterRun(nullptr);
        QQmlApplicationEngine engine;
        QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);
        QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        QVERIFY(laterRun.storeNotice().isEmpty());
        QCOMPARE(QFileInfo(store).dir().entryList({"Zorim.sqlite.damaged-*"}, QDir::Files), kept);
    }

    void rootStateIsOneSharedObject()
    {
        ZorimState& state = ZorimState::shared();
        QCOMPARE(&ZorimState::shared(), &state);
        QCOMPARE(ZorimState::create(nullptr, nullptr), &state);
        QCOMPARE(state.info()->appGroupIdentifier(), QStringLiteral("group.") + state.info()->bundleIdentifier());
    }
};

QTEST_MAIN(LaunchTests)
#include "LaunchTests.moc"
