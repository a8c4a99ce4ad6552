#include "NotificationAgent.h"
#include "NotificationRequest.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real program started twice on one data folder.
class SecondStartTests : public QObject
{
    Q_OBJECT

private slots:
    void aSecondStartEndsAndLeavesTheFirstRunning()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORIM_HOME"), home.path());
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(ZORIM_PROGRAM), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!socketsUnder(home.path(), QStringLiteral("watch.sock")).isEmpty(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!socketsUnder(home.path(), QStringLiteral("zorim.sock")).isEmpty(), 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(ZORIM_PROGRAM), {});
        QVERIFY(second.waitForFinished(20000));
        const QString said = QString::fromLocal8Bit(second.readAll());
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("already runs")));

        QCOMPARE(first.state(), QProcess::Running);
        const QStringList watchSockets = socketsUnder(home.path(), QStringLiteral("watch.sock"));
        QCOMPARE(watchSockets.size(), 1);
        // The first copy still serves the watch on it.
        QLocalSocket watch;
        watch.connectToServer(watchSockets.first());
        QVERIFY(watch.waitForConnected(5000));
        watch.disconnectFromServer();

        first.terminate();
        if (!first.waitForFinished(10000)) {
            first.kill();
            first.waitForFinished();
        }
    }

    // Opening a notification the agent showed starts the program with it, or hands it to the
    // running copy: either way the notification centre's delegate hears of it.
    void anOpenedNotificationReachesTheDelegate()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZORIM_HOME"), home.path());
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
                           QStringLiteral("zorim.platform.notifications.info=true"));
        QProcess first;
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(QStringLiteral(ZORIM_PROGRAM), {Platform::NotificationAgent::openOption, opened("FIRST-ALARM")});
        QVERIFY(first.waitForStarted());
        QString said;
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(first.readAll())).contains("opened \"FIRST-ALARM\""),
                                 20000);

        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(ZORIM_PROGRAM), {Platform::NotificationAgent::openOption, opened("SECOND-ALARM")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT((said += QString::fromLocal8Bit(first.readAll())).contains("opened \"SECOND-ALARM\""),
                                 20000);
        QCOMPARE(said.count(QStringLiteral("opened ")), 2);

        first.terminate();
        if (!first.waitForFinished(10000)) {
            first.kill();
            first.waitForFinished();
        }
    }

private:
    // The argument the agent starts the program with for a shown alarm.
    static QString opened(const QString& identifier)
    {
        Platform::NotificationRequest request;
        request.identifier = identifier;
        request.content.title = QStringLiteral("Today");
        const Platform::DeliveredNotification shown{QDateTime::currentDateTime(), request};
        return QString::fromUtf8(QJsonDocument(shown.toJson()).toJson(QJsonDocument::Compact));
    }

    static QStringList socketsUnder(const QString& folder, const QString& name)
    {
        QStringList found;
        QDirIterator it(folder, {name}, QDir::System | QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }
};

QTEST_GUILESS_MAIN(SecondStartTests)
#include "SecondStartTests.moc"
