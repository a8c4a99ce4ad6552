#include <QProcess>
#include <QTest>

// What a library allocated once for the process and kept in its own variables is no leak,
// also where the library is unloaded before the program ends (the graphics driver, as the
// X connection closes): the leak check at the end still sees it reachable.
class ModulesKeptLoadedTests : public QObject
{
    Q_OBJECT

private slots:
    void aLibraryUnloadedBeforeTheEndLeavesNoLeak()
    {
        QProcess unloader;
        unloader.setProcessChannelMode(QProcess::MergedChannels);
        unloader.start(QStringLiteral(ZORIM_UNLOADER), {QStringLiteral(ZORIM_MODULE)});
        QVERIFY(unloader.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(unloader.readAll());
        QCOMPARE(unloader.exitStatus(), QProcess::NormalExit);
        QVERIFY2(unloader.exitCode() == 0, qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("LeakSanitizer")), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(ModulesKeptLoadedTests)
#include "ModulesKeptLoadedTests.moc"
