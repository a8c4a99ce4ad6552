#include "SessionBus.h"
#include "VirtualDisplay.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xlib.h>
#include <atomic>
#include <thread>

// The real program in a desktop session of its own (a virtual X display and a session bus),
// ended the ways a desktop ends it: with the window manager's close button, or by the
// session as it ends.
class WindowCloseTests : public QObject
{
    Q_OBJECT

private slots:
    // Windows that other programs make and destroy meanwhile do not end the wait (nor this
    // program): one may be gone between being listed and being asked for its title.
    void waitingOutlastsWindowsThatComeAndGo()
    {
        if (!VirtualDisplay::isAvailable())
            QSKIP("Xvfb is not installed");
        VirtualDisplay display;
        QVERIFY(display.isRunning());
        Display* other = XOpenDisplay(display.name().toLocal8Bit().constData());
        QVERIFY(other);
        std::atomic<bool> waiting = true;
        std::thread churn([&] {
            while (waiting) {
                const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
                XSync(other, False);
                XDestroyWindow(other, window);
                XSync(other, False);
            }
            XCloseDisplay(other);
        });
        const unsigned long found = display.waitForWindow(QStringLiteral("never shown"), 2000);
        waiting = false;
        churn.join();
        QCOMPARE(found, 0UL);
    }

    void endingQuits_data()
    {
        QTest::addColumn<bool>("duringTheLaunch");
        QTest::addColumn<bool>("bySession");
        QTest::addColumn<int>("leastBadgeUpdates");
        // Once the store has loaded and the notification centre has answered, the home screen
        // follows and the close counts the badge once. Straight after the window shows, the
        // store may not be open yet: there is then nothing to count. Never more than once.
        // The session, as it ends, asks the program to end with SIGTERM: it ends as when closed.
        QTest::newRow("home screen, close button") << false << false << 1;
        QTest::newRow("during the launch, close button") << true << false << 0;
        QTest::newRow("home screen, the session ends") << false << true << 1;
        QTest::newRow("during the launch, the session ends") << true << true << 0;
    }
    void endingQuits()
    {
        QFETCH(bool, duringTheLaunch);
        QFETCH(bool, bySession);
        QFETCH(int, leastBadgeUpdates);
        if (!VirtualDisplay::isAvailable())
            QSKIP("Xvfb is not installed");
        if (!SessionBus::isAvailable())
            QSKIP("dbus-daemon is not installed");
        VirtualDisplay display;
        QVERIFY(display.isRunning());
        const SessionBus bus;
        QVERIFY(bus.isRunning());
        QTemporaryDir home;

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("ZORIM_HOME"), home.path());
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("zorim.platform.notifications.info=true"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(ZORIM_PROGRAM), {});
        QVERIFY(app.waitForStarted());

        const unsigned long window = display.waitForWindow(QStringLiteral("Zorim"), 20000);
        // Kept: what was said before the window showed counts for the waits below.
        QString output = QString::fromLocal8Bit(app.readAll());
        QVERIFY2(window, qPrintable(output));
        if (!duringTheLaunch) {
            QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromLocal8Bit(app.readAll())).contains("Zorim.sqlite")
                                         && output.contains("ZORIM_notification:"),
                                     20000);
        }

        if (bySession)
            app.terminate();
        else
            display.requestClose(window);
        // A few seconds as a rule; the bound leaves room for the sanitizers on a busy machine.
        const bool quit = app.waitForFinished(30000);
        if (!quit) {
            app.kill();
            app.waitForFinished();
        }
        output += QString::fromLocal8Bit(app.readAll());
        QVERIFY2(quit, qPrintable(output.right(2000)));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QVERIFY2(app.exitCode() == 0, qPrintable(output.right(6000)));
        const qsizetype badges = output.count(QRegularExpression(QStringLiteral("\\bbadge \\d+")));
        QVERIFY2(badges >= leastBadgeUpdates && badges <= 1, qPrintable(output.right(2000)));
        // Closed cleanly, the store is not read through for damage at the next start.
        if (!duringTheLaunch)
            QVERIFY(QFile::exists(
                QDir(home.path())
                    .filePath(QStringLiteral("AppGroups/group.com.zorim.planner.beta/Zorim.sqlite-closed"))));
    }
};

QTEST_GUILESS_MAIN(WindowCloseTests)
#include "WindowCloseTests.moc"
