#include "../../Common/LogCapture.h"
#include "BackupArchive.h"
#include "Containers.h"
#include "Data/SomedayTodoProvider.h"
#include "Screens/Setting/SettingBackupViewModel.h"
#include "Screens/Setting/ZipDocuments.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUuid>

namespace {

QStringList defaultLines(const LogCapture& log)
{
    QStringList lines;
    for (const LogCapture::Line& line : log.lines()) {
        if (line.category == QLatin1String("ZORIM_default"))
            lines << line.message;
    }
    return lines;
}

QStringList archivesMade()
{
    return QDir(Platform::Containers::temporaryDirectory()).entryList({"Zorim_backup_*.zip"}, QDir::Files);
}

} // namespace

class SettingBackupViewModelTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_coreData = std::make_unique<ZorimCoreData>();
        m_coreData->load({});
        SomedayTodoProvider::shared().configure(m_coreData->backgroundContext(), nullptr);
    }

    void cleanup()
    {
        // The provider lets go of its context before the store goes.
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
        m_coreData.reset();
        m_home.reset();
    }

    void theArchiveHoldsTheStoreWithWhatWasJustSaved()
    {
        TodoModel todo;
        todo.id = QUuid::createUuid();
        todo.type = TodoModel::TodoType::someday;
        todo.todo = QStringLiteral("saved a moment before");
        QCoro::waitFor(SomedayTodoProvider::shared().createTodo(todo));

        SettingBackupViewModel viewModel;
        QThread* reportedOn = nullptr;
        connect(&viewModel, &SettingBackupViewModel::didBackupAt, this,
                [&reportedOn] { reportedOn = QThread::currentThread(); }, Qt::DirectConnection);
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        viewModel.backup(m_coreData.get());
        QVERIFY(viewModel.isBackingUp());
        QVERIFY(done.wait(10000));
        QVERIFY(!viewModel.isBackingUp());
        QCOMPARE(reportedOn, qApp->thread());

        const BackupReading reading = readBackup(done.first().first().toUrl().toLocalFile(), todo.todo);
        QCOMPARE(reading.entries, QStringList{"Zorim.sqlite"});
        QCOMPARE(reading.integrity, QStringLiteral("ok"));
        QCOMPARE(reading.somedayCount, 1);
    }

    // Two archives of one second would share a name, and the first could be reported when
    // the second had already replaced it.
    void aTapWhileABackupRunsDoesNothing()
    {
        SettingBackupViewModel viewModel;
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        viewModel.backup(m_coreData.get());
        viewModel.backup(m_coreData.get());
        QVERIFY(done.wait(10000));
        QTRY_VERIFY(!viewModel.isBackingUp());
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);
        QCOMPARE(archivesMade().size(), 1);

        viewModel.backup(m_coreData.get());
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 2);
    }

    void aStoreWithoutAFileChangesNothing()
    {
        ZorimCoreData unloaded;
        LogCapture log;
        SettingBackupViewModel viewModel;
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        viewModel.backup(&unloaded);
        QTRY_VERIFY(!viewModel.isBackingUp());
        QCOMPARE(done.count(), 0);
        QVERIFY(archivesMade().isEmpty());
        QCOMPARE(defaultLines(log), QStringList());
    }

    void theExportWritesTheArchiveAndLogsOnce_data()
    {
        QTest::addColumn<bool>("hasArchive");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("line");
        QTest::newRow("done") << true << QStringLiteral("Zorim_backup.zip") << QStringLiteral("[🌱] Backup Save Done");
        QTest::newRow("no archive") << false << QStringLiteral("Zorim_backup.zip")
                                    << QStringLiteral("[❌] Backup Save Fail");
        QTest::newRow("no such folder") << true << QStringLiteral("gone/Zorim_backup.zip")
                                        << QStringLiteral("[❌] Backup Save Fail");
    }

    void theExportWritesTheArchiveAndLogsOnce()
    {
        QFETCH(bool, hasArchive);
        QFETCH(QString, destination);
        QFETCH(QString, line);
        QTemporaryDir folder;
        const QString archive = folder.filePath("Zorim_backup_20240320_100000.zip");
        if (hasArchive) {
            QFile file(archive);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("archive bytes");
        }
        LogCapture log;
        SettingBackupViewModel viewModel;
        const QUrl target = QUrl::fromLocalFile(folder.filePath(destination));
        viewModel.exportBackup(QUrl::fromLocalFile(archive), target);
        QCOMPARE(defaultLines(log), QStringList{line});
        QFile written(target.toLocalFile());
        QCOMPARE(written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray(),
                 hasArchive && line.contains("Done") ? QByteArray("archive bytes") : QByteArray());
    }

    void aDocumentWithoutLocationCannotBeWritten()
    {
        QVERIFY_THROWS_EXCEPTION(ZipDocuments::Error, ZipDocuments{}.fileWrapper());
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ZorimCoreData> m_coreData;
};

QTEST_MAIN(SettingBackupViewModelTests)
#include "SettingBackupViewModelTests.moc"
