/*
 * Runs the notification centre against a fake desktop on a private session bus, and checks both
 * ends: what the desktop was asked to show, and what the centre told its delegate. Each slot makes
 * its own centre, but one fake desktop serves them all and the slots here never clear its lists,
 * so counts carry over and the order of the slots matters. Answers arrive through the event loop,
 * which is why many checks wait with QTRY_COMPARE.
 */
#include "Bundle.h"
#include "NotificationRecord.h"
#include "UserNotificationCenter.h"
#include "NotificationTestSupport.h"
#include "TemporaryHome.h"
#include "PrivateSessionBus.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTest>

using namespace Platform;

class DesktopNotificationsTests : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotificationsTests(const QString& busAddress)
        : m_desktop(busAddress)
    {
    }

private slots:
    // Qt Test runs this once before the other slots, and skips them if it fails.
    void initTestCase()
    {
        QVERIFY(m_desktop.serveNotifications());
        QVERIFY(m_desktop.listenToLauncher());
    }

    void shownNotificationOpensAsResponse()
    {
        // Declared before the centre, so it is destroyed after it.
        TemporaryHome home;
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner | PresentationOption::sound);
        center.setDelegate(delegate);
        const QDateTime now(QDate(2024, 3, 5), QTime(8, 0), Qt::LocalTime);
        center.setClock([now] { return now; });
        NotificationRequest request;
        request.identifier = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
        request.content = {QStringLiteral("Today"), QStringLiteral("Buy milk - PM 03:05"), QString(), {}, true, {}};
        // With the seconds left out this is 08:01:00 on one single date, since the year, month and
        // day are all given, even though the trigger repeats.
        request.trigger = CalendarNotificationTrigger{DateComponents{2024, 3, 5, 8, 1, {}}, true};
        center.add(request);
        // Moves the clock from 08:00 to 08:02, a minute past the trigger: due, and well within the
        // day after which a late request is only logged.
        center.setClock([now] { return now.addSecs(120); });

        QTRY_COMPARE(m_desktop.shown.size(), 1);
        QCOMPARE(m_desktop.shown.first().summary, QStringLiteral("Today"));
        QCOMPARE(m_desktop.shown.first().body, QStringLiteral("Buy milk - PM 03:05"));
        QVERIFY(m_desktop.shown.first().hints.contains(QStringLiteral("sound-name")));

        QVERIFY(m_desktop.open(1));
        QTRY_COMPARE(delegate->received().size(), 1);
        QCOMPARE(delegate->received().first().notification.request, request);
        QCOMPARE(delegate->received().first().actionIdentifier, NotificationResponse::defaultActionIdentifier);
    }

    void notificationTheDelegateKeepsQuietIsNotShown()
    {
        TemporaryHome home;
        UserNotificationCenter center;
        // Asks for the badge alone, without a banner, so the desktop should get nothing to show.
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::badge);
        center.setDelegate(delegate);
        NotificationRequest request;
        request.identifier = QStringLiteral("quiet");
        center.add(request);
        QTRY_COMPARE(delegate->presented().size(), 1);
        // The centre has finished with the delivery once it answers the next question.
        pendingOf(center);
        // The one counted here was shown in the slot before; a second would mean the quiet request
        // got through.
        QCOMPARE(m_desktop.shown.size(), 1);
    }

    void anAlarmTheDesktopCannotShowIsToldUntilForgotten_data()
    {
        QTest::addColumn<bool>("serviceThere");
        QTest::newRow("the service refuses it") << true;
        QTest::newRow("no service") << false;
    }
    // Told to the delegate at once, and again to the next run's, until the user has read it.
    void anAlarmTheDesktopCannotShowIsToldUntilForgotten()
    {
        QFETCH(bool, serviceThere);
        TemporaryHome home;
        m_desktop.refuses = true;
        if (!serviceThere)
            m_desktop.stopServing();
        NotificationRequest request;
        request.identifier = QStringLiteral("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
        request.content = {QStringLiteral("Today"), QStringLiteral("Buy milk - PM 03:05"), QString(), {}, true, {}};
        // Outlives the first centre, so that its report can be compared with the record and with
        // what the next run tells.
        QList<DeliveredNotification> told;
        {
            UserNotificationCenter center;
            auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner);
            center.setDelegate(delegate);
            center.add(request);
            QTRY_COMPARE(delegate->unshown().size(), 1);
            told = delegate->unshown().first();
        }
        // The desktop works again before the next run starts. That run adds no request, so what it
        // tells its delegate comes from the record.
        m_desktop.refuses = false;
        if (!serviceThere)
            QVERIFY(m_desktop.serveNotifications());
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().request, request);
        // A record opened separately on the same path, which shows that the alarm was written to
        // the file and not just held by the centre that has gone.
        QCOMPARE(NotificationRecord().unshown(), told);

        UserNotificationCenter nextRun;
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner);
        nextRun.setDelegate(delegate);
        QTRY_COMPARE(delegate->unshown().size(), 1);
        QCOMPARE(delegate->unshown().first(), told);
        nextRun.forgetUnshown(told);
        // Forgetting causes a second report, now with an empty list, so the delegate learns that
        // nothing is left to tell.
        QTRY_COMPARE(delegate->unshown().size(), 2);
        QVERIFY(delegate->unshown().last().isEmpty());
        QVERIFY(NotificationRecord().unshown().isEmpty());
    }

    void badgeIsPublishedToTheLauncher()
    {
        TemporaryHome home;
        UserNotificationCenter center;
        // The launcher should get the number itself and a flag to make it visible.
        center.setBadgeCount(7);
        QTRY_COMPARE(m_desktop.launcherUpdates.size(), 1);
        QCOMPARE(m_desktop.launcherUpdates.first().value(QStringLiteral("count")).toLongLong(), 7);
        QCOMPARE(m_desktop.launcherUpdates.first().value(QStringLiteral("count-visible")).toBool(), true);
    }

    // Daemons and docks show the app's own name and icon, and group its notifications by its
    // menu entry.
    void aNotificationNamesTheAppAndShowsItsIcon()
    {
        TemporaryHome home;
        // The main bundle is shared by the whole program, so the earlier one is kept to be put
        // back.
        const Bundle before = Bundle::main();
        Bundle::setMain(Bundle(QStringLiteral("com.zorim.planner.beta"),
                               {{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Zorim")}}));
        UserNotificationCenter center;
        auto delegate = std::make_shared<RecordingDelegate>(PresentationOption::banner);
        center.setDelegate(delegate);
        NotificationRequest request;
        request.identifier = QStringLiteral("named");
        request.content.title = QStringLiteral("Today");
        // Earlier slots have already filled this list, so the check is for one more than before,
        // not for a fixed count.
        const qsizetype shownBefore = m_desktop.shown.size();
        center.add(request);
        QTRY_COMPARE(m_desktop.shown.size(), shownBefore + 1);
        // Put back ahead of the checks below, because a failing one returns from the slot at once.
        Bundle::setMain(before);

        const FakeDesktop::Shown& shown = m_desktop.shown.last();
        QCOMPARE(shown.appName, QStringLiteral("Zorim"));
        QCOMPARE(shown.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("com.zorim.planner.beta"));
        // The program's own icon file, beside it as under the prefix it is installed to.
        const QFileInfo icon(shown.appIcon);
        QVERIFY2(icon.isAbsolute() && icon.exists(), qPrintable(shown.appIcon));
        QCOMPARE(icon.fileName(), QStringLiteral("com.zorim.planner.beta.png"));
        // Reads the size from the image file itself, so a file that is there but is no readable
        // image fails too.
        QCOMPARE(QImageReader(shown.appIcon).size(), QSize(128, 128));
    }

private:
    FakeDesktop m_desktop;
};

int main(int argc, char* argv[])
{
    // The test class is passed as a type, not as an object, because its constructor needs the
    // address of the bus.
    return runOnPrivateSessionBus<DesktopNotificationsTests>(argc, argv);
}

#include "DesktopNotificationsTests.moc"
