#include <QDirIterator>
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

private:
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
