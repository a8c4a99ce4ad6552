#include "VirtualDisplay.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real program on a virtual X display, closed the way a user closes it: with the window
// manager's close button.
class WindowCloseTests : public QObject
{
    Q_OBJECT

private slots:
    void theCloseButtonUpdatesTheBadgeOnceAndQuits()
    {
        if (!VirtualDisplay::isAvailable())
            QSKIP("Xvfb is not installed");
        VirtualDisplay display;
        QVERIFY(display.isRunning());
        QTemporaryDir home;

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("ZORIM_HOME"), home.path());
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("zorim.platform.notifications.info=true"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(ZORIM_PROGRAM), {});
        QVERIFY(app.waitForStarted());

        QString output;
        const unsigned long window = display.waitForWindow(QStringLiteral("Zorim"), 20000);
        QVERIFY2(window, qPrintable(QString::fromLocal8Bit(app.readAll())));
        // Closed once the store has loaded and the notification centre has answered, when the
        // home screen follows.
        QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromLocal8Bit(app.readAll())).contains("Zorim.sqlite")
                                     && output.contains("ZORIM_notification:"),
                                 20000);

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
        QCOMPARE(output.count(QRegularExpression(QStringLiteral("\\bbadge \\d+"))), 1);
    }
};

QTEST_GUILESS_MAIN(WindowCloseTests)
#include "WindowCloseTests.moc"
