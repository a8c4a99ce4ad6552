/*
 * Tests the way of a backup from the store to the place the user chose. backup() works in the
 * background and reports the finished archive through didBackupAt, while isBackingUp() tells when
 * it is over, also after a failure that sends no signal. exportBackup() then copies the archive to
 * its target and leaves its outcome in properties that can be read at once. Each test gets its own
 * home and store, so the archives counted in the temporary directory are its own.
 */
#include "LogCapture.h"
#include "BackupArchive.h"
#include "Common/Localized.h"
#include "Containers.h"
#include "FileFailures.h"
#include "Data/SomedayTodoProvider.h"
#include "Screens/Setting/SettingBackupViewModel.h"
#include "Data/ZipDocuments.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"

#include <QCoroTask>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QUuid>

namespace {

// Keeps only the messages of one log category, so that lines from other parts of the app do not
// disturb the exact comparisons.
QStringList defaultLines(const LogCapture& log)
{
    QStringList lines;
    for (const LogCapture::Line& line : log.lines()) {
        if (line.category == QLatin1String("ZORIM_default"))
            lines << line.message;
    }
    return lines;
}

// Lists the archives left in the app's temporary directory, by which the tests see whether one was
// made, doubled or removed.
QStringList archivesMade()
{
    return QDir(Platform::Containers::temporaryDirectory()).entryList({"Zorim_backup_*.zip"}, QDir::Files);
}

} // namespace

class SettingBackupViewModelTests : public QObject
{
    Q_OBJECT

private slots:
    // The home comes before the store that is loaded in it, and the provider is connected last,
    // once there is a context to give it.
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
        // Blocks until the to-do is saved, so the backup that follows has to contain it.
        QCoro::waitFor(SomedayTodoProvider::shared().createTodo(todo));

        SettingBackupViewModel viewModel;
        QThread* reportedOn = nullptr;
        // A direct connection runs the lambda on the thread that emits the signal. A queued one
        // would run it on this object's thread and hide an emission from the worker.
        connect(
            &viewModel, &SettingBackupViewModel::didBackupAt, this,
            [&reportedOn] { reportedOn = QThread::currentThread(); }, Qt::DirectConnection);
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        viewModel.backup(m_coreData.get());
        // The flag has to be set by the time backup() returns, since it is what keeps a second tap
        // out.
        QVERIFY(viewModel.isBackingUp());
        QVERIFY(done.wait(10000));
        QVERIFY(!viewModel.isBackingUp());
        QCOMPARE(reportedOn, qApp->thread());

        const BackupReading reading = readBackup(done.first().first().toUrl().toLocalFile(), todo.todo);
        // Exactly one entry: the saved row must be in the database file itself, not in a journal
        // file beside it.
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
        QTest::qWait(200); // the second tap gives no late result
        QCOMPARE(done.count(), 1);
        QCOMPARE(archivesMade().size(), 1);

        // Once the first run is over a further tap works again, so the block is not permanent.
        viewModel.backup(m_coreData.get());
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 2);
    }

    void aStoreWithoutAFileChangesNothing()
    {
        // load() is not called on it, so there is no store file to copy. The run still has to end,
        // without a signal, an archive or a log line.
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
        // The folder "gone" is not created beforehand, and the export must not make it but fail.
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
        // A target that cannot be opened reads as empty, which is the expected content in both
        // failing rows.
        QCOMPARE(written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray(),
                 hasArchive && line.contains("Done") ? QByteArray("archive bytes") : QByteArray());
    }

    // Qt Quick's own dialog joins a full path typed as the name to the folder it shows.
    void aTypedFullPathIsTheTarget()
    {
        SettingBackupViewModel viewModel;
        const QUrl archive = madeBackup(viewModel);
        QTemporaryDir shown;
        QTemporaryDir typed;
        const QString destination = typed.filePath("mine.zip");
        // With "/a" shown and "/b/mine.zip" typed the dialog yields "/a//b/mine.zip"; the file has
        // to land at "/b/mine.zip".
        const QUrl joined = QUrl::fromLocalFile(shown.path() + "/" + destination);
        QVERIFY(!viewModel.isTaken(joined));
        viewModel.exportBackup(archive, joined);
        QVERIFY(QFile::exists(destination));
        // isTaken() has to resolve the joined path in the same way as the export, or an existing
        // file would be overwritten without a question.
        QVERIFY(viewModel.isTaken(joined));
        QCOMPARE(viewModel.property("outcome").toString(),
                 localizedFormat(localized("backup_save_done"), {destination}));
    }

    void aSavedBackupSaysWhereItWentAndKeepsNoCopy()
    {
        SettingBackupViewModel viewModel;
        const QUrl archive = madeBackup(viewModel);
        QTemporaryDir folder;
        const QString destination = folder.filePath("Zorim_backup.zip");
        viewModel.exportBackup(archive, QUrl::fromLocalFile(destination));
        QVERIFY(QFile::exists(destination));
        QVERIFY(!viewModel.property("isFailure").toBool());
        QCOMPARE(viewModel.property("outcome").toString(),
                 localizedFormat(localized("backup_save_done"), {destination}));
        // The archive in the temporary directory is removed once the save has succeeded.
        QVERIFY(!QFile::exists(archive.toLocalFile()));
        QVERIFY(archivesMade().isEmpty());
    }

    // The reasons are keys of localized texts, which the test looks up itself.
    void aBackupNotSavedSaysWhy_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << "read-only"
                                          << "failure_reason_no_permission";
        QTest::newRow("full disk") << "full"
                                   << "failure_reason_no_room";
        QTest::newRow("folder gone") << "gone"
                                     << "failure_reason_no_folder";
    }
    void aBackupNotSavedSaysWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        SettingBackupViewModel viewModel;
        const QUrl archive = madeBackup(viewModel);
        QTemporaryDir folder;
        QString destination;
        {
            // The obstacle lasts only for this block, so the checks after it run in a normal
            // folder.
            const FailingPlace failing(place, folder.path());
            if (!failing.holds())
                QSKIP("this file system lets the superuser write into a read-only folder");
            destination = failing.filePath("Zorim_backup.zip");
            viewModel.exportBackup(archive, QUrl::fromLocalFile(destination));
        }
        QVERIFY(!QFile::exists(destination));
        QVERIFY(viewModel.property("isFailure").toBool());
        // A text that still begins like its key has no translation, and the comparison below would
        // then pass with the bare key on both sides.
        QVERIFY(!localized(reason).startsWith("failure_reason"));
        QCOMPARE(viewModel.property("outcome").toString(),
                 localizedFormat(localized("backup_save_failed"), {localized(reason)}));
        // The archive stays for another try.
        QVERIFY(QFile::exists(archive.toLocalFile()));
    }

    // The disk of the app's own folder fills while the archive is made.
    void aBackupNotMadeSaysWhy()
    {
        // Forty texts of 500 characters make 20,000, more than the limit of 16 * 1024 = 16,384 set
        // below. They are saved before the limit applies, so only the backup runs into it.
        for (int n = 0; n < 40; ++n) {
            TodoModel todo;
            todo.id = QUuid::createUuid();
            todo.type = TodoModel::TodoType::someday;
            todo.todo = QString(500, QLatin1Char('a' + n % 26));
            QCoro::waitFor(SomedayTodoProvider::shared().createTodo(todo));
        }
        SettingBackupViewModel viewModel;
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        {
            FileSizeLimit fullDisk(16 * 1024);
            viewModel.backup(m_coreData.get());
            // Waits inside the block, because the backup runs in the background and the limit has
            // to hold until it is over.
            QTRY_VERIFY(!viewModel.isBackingUp());
        }
        QCOMPARE(done.count(), 0);
        QVERIFY(viewModel.property("isFailure").toBool());
        QCOMPARE(viewModel.property("outcome").toString(),
                 localizedFormat(localized("backup_make_failed"), {localized("failure_reason_no_room")}));
    }

    void aDocumentWithoutLocationCannotBeWritten()
    {
        QVERIFY_THROWS_EXCEPTION(ZipDocuments::Error, ZipDocuments{}.fileWrapper());
    }

private:
    // An archive of the store, made as a tap on the button makes it.
    QUrl madeBackup(SettingBackupViewModel& viewModel)
    {
        QSignalSpy done(&viewModel, &SettingBackupViewModel::didBackupAt);
        viewModel.backup(m_coreData.get());
        if (!done.wait(10000))
            return {};
        return done.first().first().toUrl();
    }

    // Declared before the store and thus destroyed after it, in the same order as in cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ZorimCoreData> m_coreData;
};

QTEST_MAIN(SettingBackupViewModelTests)
#include "SettingBackupViewModelTests.moc"
