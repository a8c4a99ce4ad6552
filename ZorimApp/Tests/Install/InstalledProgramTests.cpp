/*
 * Installs the build with CMake into a temporary prefix and then tests the result from outside, as
 * files and as a running process. initTestCase comes first and fills m_prefix and m_entry, which
 * the tests read; when it fails, QtTest runs none of them. The program to start is taken from the
 * menu entry's own Exec line, so a wrong entry also fails the start test.
 */
#include "SessionBus.h"

#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appId = QStringLiteral(ZORIM_APP_ID);

// The program and its arguments as the menu entry's Exec line gives them: our entry quotes
// the one path it holds.
QStringList execCommand(const QString& entry)
{
    // The pattern must cover a whole line, so an Exec without quotes, or with arguments after the
    // path, gives an empty list. MultilineOption lets ^ and $ match at every line of the entry and
    // keeps TryExec= from matching.
    const QRegularExpressionMatch exec =
        QRegularExpression(QStringLiteral("^Exec=\"([^\"]+)\"$"), QRegularExpression::MultilineOption).match(entry);
    return exec.hasMatch() ? QStringList{exec.captured(1)} : QStringList{};
}

bool holdsStore(const QString& home)
{
    // One match at any depth is enough. The filter covers the whole file name, so a side file such
    // as x.sqlite-wal does not count as a store.
    QDirIterator files(home, {QStringLiteral("*.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext();
}

} // namespace

class InstalledProgramTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(ZORIM_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(ZORIM_BUILD_DIR), QStringLiteral("--prefix"),
                       m_prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        QFile entry(
            m_prefix.filePath(QStringLiteral(ZORIM_DATADIR "/applications/") + appId + QStringLiteral(".desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        m_entry = QString::fromUtf8(entry.readAll());
    }

    void theMenuEntryNamesTheInstalledProgram()
    {
        const QString program = m_prefix.filePath(QStringLiteral(ZORIM_BINDIR "/zorim"));
        QCOMPARE(execCommand(m_entry), QStringList{program});
        // The line breaks on both sides make this a comparison of the whole line; a longer path
        // that only starts with the program's would not pass.
        QVERIFY(m_entry.contains(QStringLiteral("\nTryExec=") + program + QLatin1Char('\n')));
    }

    void iconsForEverySizeADesktopAsksFor_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 32, 48, 64, 128, 256, 512})
            QTest::addRow("%d px", size) << size;
    }
    void iconsForEverySizeADesktopAsksFor()
    {
        QFETCH(int, size);
        // Both %1 take the size and %2 the id, as in 48x48/apps. A file that is absent or
        // unreadable loads as a null image of size 0x0, so the size comparison fails before any
        // pixel is read.
        const QImage icon(
            m_prefix.filePath(QStringLiteral(ZORIM_DATADIR "/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)));
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the corners are clear and the middle is not.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 0);
    }

    // Started as the menu starts it: no library path of the build, no display of its own.
    void theInstalledProgramStartsAndOpensItsStore()
    {
        const QStringList command = execCommand(m_entry);
        QVERIFY(!command.isEmpty());
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these left in, the program could load libraries and QML modules that the install
        // lacks, and the test would pass all the same.
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        environment.remove(QStringLiteral("QML_IMPORT_PATH"));
        environment.remove(QStringLiteral("QML2_IMPORT_PATH"));
        // A bus of its own, so no bus is started for it.
        const SessionBus bus;
        if (bus.isRunning())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZORIM_HOME"), home.path());
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(command.first(), command.mid(1));
        QVERIFY(app.waitForStarted());
        // An early end of the program also ends the wait, which would otherwise last the full
        // minute. The event loop runs between tries, and that keeps app.state() up to date.
        QTRY_VERIFY2_WITH_TIMEOUT(holdsStore(home.path()) || app.state() == QProcess::NotRunning,
                                  "neither a store nor an end", 60000);
        // Read before terminate(), since afterwards a program that crashed and one that ran well
        // have both ended.
        const bool running = app.state() == QProcess::Running;
        app.terminate();
        if (!app.waitForFinished(30000))
            app.kill();
        QVERIFY2(running, app.readAll().constData());
        QVERIFY(holdsStore(home.path()));
    }

private:
    QTemporaryDir m_prefix;
    QString m_entry;
};

// QImage needs no GUI application, and the started program gets its platform from its environment,
// so a core application is enough here.
QTEST_GUILESS_MAIN(InstalledProgramTests)
#include "InstalledProgramTests.moc"
