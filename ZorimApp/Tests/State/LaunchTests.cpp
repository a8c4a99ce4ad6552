#include "CloudServices.h"
#include "State/ZorimApp.h"
#include "State/ZorimState.h"
#include "TemporaryHome.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

class LaunchTests : public QObject
{
    Q_OBJECT

private slots:
    void launchScreenUntilTheStoreHasLoadedThenHome()
    {
        TemporaryHome home;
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
        QTRY_VERIFY(window->findChild<QQuickItem*>(QStringLiteral("homeView")));
        QVERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        // QML reaches the very root state and application the program holds.
        QCOMPARE(engine.singletonInstance<ZorimState*>(qmlTypeId("ZorimApp", 1, 0, "ZorimState")), &ZorimState::shared());
        QCOMPARE(engine.singletonInstance<ZorimApp*>(qmlTypeId("ZorimApp", 1, 0, "ZorimApp")), &app);
        QCOMPARE(Platform::CloudServices::configureCount(), 1);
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
