#include "NotificationRecord.h"
#include "State/ZorimApp.h"
#include "QuickItems.h"
#include "TemporaryHome.h"
#include "UserNotificationCenter.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

Platform::NotificationRequest alarm(const QString& text)
{
    Platform::NotificationRequest request;
    request.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    request.content.title = QStringLiteral("Today's to-do");
    request.content.subtitle = text + QStringLiteral(" - PM 2:35");
    return request;
}

} // namespace

// An alarm no desktop notification service took is told in the window, and at every start
// until the user has read it. The app's notification centre is made once, in this home.
class UnshownAlarmsTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A session bus without any service, whatever the machine runs.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorim-test-bus");
        qunsetenv("ZORIM_NOTIFICATIONS_DENY");
    }

    void anUnshownAlarmIsToldWhileOpenAndAtTheNextStartUntilRead()
    {
        TemporaryHome home;
        QString words;
        {
            ZorimApp app(nullptr);
            QQmlApplicationEngine engine;
            QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
            QVERIFY(window);
            QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
            QVERIFY(!findItem(window->contentItem(), QStringLiteral("alarmNoticeText")));

            // Due at once, while the window is open.
            Platform::UserNotificationCenter::current().add(alarm(QStringLiteral("Buy milk")));
            QPointer<QQuickItem> text;
            QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("alarmNoticeText")))
                        && text->isVisible());
            words = text->property("text").toString();
            QVERIFY2(words.contains(QStringLiteral("Buy milk - PM 2:35")), qPrintable(words));
            QCOMPARE(app.alarmNotice(), words);
        }
        QCOMPARE(Platform::NotificationRecord().unshown().size(), 1);

        {
            ZorimApp nextRun(nullptr);
            QQmlApplicationEngine engine;
            QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
            QVERIFY(window);
            QPointer<QQuickItem> text;
            QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("alarmNoticeText")))
                        && text->isVisible());
            QCOMPARE(text->property("text").toString(), words);
            QTest::keyClick(window, Qt::Key_Return);
            QTRY_VERIFY(!text || !text->isVisible());
            QVERIFY(nextRun.alarmNotice().isEmpty());
        }
        QTRY_VERIFY(Platform::NotificationRecord().unshown().isEmpty());
    }

    // Read, the notice gives the keys back to what held them as it opened.
    void theNoticeGivesTheKeysBack()
    {
        TemporaryHome home;
        ZorimApp app(nullptr);
        QQmlApplicationEngine engine;
        QQuickWindow* window = launchedWindow(engine, QStringLiteral(ZORIM_QML_DIR));
        QVERIFY(window);
        window->requestActivate();
        QTRY_VERIFY(!window->findChild<QQuickItem*>(QStringLiteral("launchView")));
        QTRY_VERIFY(window->activeFocusItem() && window->activeFocusItem() != window->contentItem());
        const QPointer<QQuickItem> before = window->activeFocusItem();

        Platform::UserNotificationCenter::current().add(alarm(QStringLiteral("Buy milk")));
        QPointer<QQuickItem> text;
        QTRY_VERIFY((text = findItem(window->contentItem(), QStringLiteral("alarmNoticeText"))) && text->isVisible());
        QTRY_VERIFY(text->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(!text || !text->isVisible());
        QTRY_COMPARE(window->activeFocusItem(), before.data());
    }
};

QTEST_MAIN(UnshownAlarmsTests)
#include "UnshownAlarmsTests.moc"
