/*
 * Exercises backup and restore of ZorimCoreData against real SQLite files under a TemporaryHome.
 * The set-up before each test makes a store that is not loaded yet, with cloud sync off and a
 * fixed clock, so the test chooses when to load and knows the archive's name. Tests then insert
 * to-dos, make an archive through the store or by hand, restore it, and compare the to-dos, the
 * printed text and what is left in the temporary folder. A refused restore must return false,
 * print its reason and leave the store's to-dos as they were.
 */
#include "Containers.h"
#include "Defaults.h"
#include "FileFailures.h"
#include "StoreFixture.h"
#include "TemporaryHome.h"
#include "ZipArchive.h"
#include "ZorimCoreData.h"
#include "ZorimCoreDataUserDefaults.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

using namespace Platform;

namespace {

// Runs work with the process's standard output going to a file, and returns what it wrote.
template<typename Work>
QString capturedOutput(Work&& work)
{
    // If this file cannot be opened, work does not run and the result is empty. Callers therefore
    // start their own flag at true, so that a restore that never ran cannot pass for a refused
    // one.
    QTemporaryFile file;
    if (!file.open())
        return {};
    // Text still buffered from before would otherwise land in the file. The second flush, after
    // work, pushes its text out while descriptor 1 still leads to the file.
    std::fflush(stdout);
    // The descriptor itself is swapped, so output is caught whichever library writes it. Work has
    // to return normally, as the lines after it put the old descriptor back.
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    work();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // Descriptor 1 was a duplicate and shared the file's offset, which now stands behind the
    // captured text.
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

// The backup's result or its error; waiting on a task that throws would never return.
std::variant<QString, ObjectStoreError> settled(QCoro::Task<QString> task)
{
    // The lambda captures nothing and takes the task as a parameter, so the task lives in the
    // coroutine's own frame while it is suspended. Turning the exception into a value lets the
    // coroutine finish normally, and waitFor return.
    auto catching = [](QCoro::Task<QString> task) -> QCoro::Task<std::variant<QString, ObjectStoreError>> {
        try {
            co_return co_await std::move(task);
        } catch (const ObjectStoreError& error) {
            co_return error;
        }
    };
    return QCoro::waitFor(catching(std::move(task)));
}

// On failure the reason goes to the test log and the path is empty, so the caller's next
// comparison or restore fails with the cause printed above it.
QString backupPath(ZorimCoreData& store)
{
    const auto result = settled(store.backupCoreData());
    if (const auto* error = std::get_if<ObjectStoreError>(&result))
        qWarning() << "backup failed:" << error->message();
    return std::get_if<QString>(&result) ? std::get<QString>(result) : QString();
}

// The entry name goes in unchanged, so that a name such as "../Zorim.sqlite" can be stored.
void writeArchive(const QString& path, const QByteArray& entryName, const QByteArray& content)
{
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(archive);
    zip_fileinfo info{};
    QCOMPARE(zipOpenNewFileInZip(archive, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION),
             ZIP_OK);
    zipWriteInFileInZip(archive, content.constData(), static_cast<unsigned>(content.size()));
    zipCloseFileInZip(archive);
    zipClose(archive, nullptr);
}

// An archive whose entries hold nothing but zeros.
void writeZeroArchive(const QString& path, int entries, qint64 entrySize)
{
    // Zeros compress to a tiny fraction, so an archive that unpacks to hundreds of megabytes stays
    // small and quick to write. The first entry bears the store's name, so that a missing store
    // cannot be the reason for a refusal.
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QVERIFY(archive);
    const QByteArray zeros(1024 * 1024, '\0');
    for (int entry = 0; entry < entries; ++entry) {
        zip_fileinfo info{};
        const QByteArray name = entry == 0 ? QByteArray("Zorim.sqlite") : "filler" + QByteArray::number(entry);
        QCOMPARE(zipOpenNewFileInZip64(archive, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_BEST_SPEED, 1),
                 ZIP_OK);
        // Writes in blocks of 1 MiB, the last one cut to what remains: an entry size of 1 writes a
        // single byte, one of 513 MiB writes 513 full blocks.
        for (qint64 written = 0; written < entrySize; written += zeros.size())
            zipWriteInFileInZip(archive, zeros.constData(), unsigned(qMin<qint64>(zeros.size(), entrySize - written)));
        zipCloseFileInZip(archive);
    }
    zipClose(archive, nullptr);
}

// The SQL may hold several statements separated by semicolons; sqlite3_exec stops at the first
// that fails.
void runSql(const QString& storePath, const QByteArray& sql)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(storePath).constData(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    // The message is copied before it is freed, and the database closed before the result is
    // checked, because a failed QVERIFY2 leaves the function at once.
    const QString error = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    QVERIFY2(result == SQLITE_OK, qPrintable(error));
}

} // namespace

class ZorimCoreDataBackupTests : public QObject
{
    Q_OBJECT

private slots:
    // The home comes first, so that the setting and the store are made with it in place. The clock
    // stands still, which lets a test expect an exact archive name and makes two backups fall into
    // the same second.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        Defaults::suite(ZorimCoreDataUserDefaults::appGroupIdentifier())->setObject("shouldUseICloudSync", false);
        m_store = std::make_unique<ZorimCoreData>();
        m_store->setClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)); });
    }
    // The store has to let go of its files before the home they lie in is removed.
    void cleanup()
    {
        m_store.reset();
        m_home.reset();
    }

    void backupHoldsSavesStillInTheLogAndRestores()
    {
        m_store->load({});
        const auto context = m_store->backgroundContext();
        StoreFixture::insertTodayTodo(context, "first");
        StoreFixture::insertTodayTodo(context, "second");
        // The log file shows that SQLite is in write-ahead mode, where a save may not have reached
        // Zorim.sqlite yet; copying that file alone could miss both to-dos.
        QVERIFY(QFile::exists(storePath() + "-wal"));

        const QString archive = backupPath(*m_store);
        QCOMPARE(archive, QDir(Containers::temporaryDirectory()).filePath("Zorim_backup_20261231_235958.zip"));
        QTemporaryDir unpacked;
        // The archive holds no log beside the store, so Zorim.sqlite in it must contain the logged
        // saves itself.
        QCOMPARE(ZipArchive::extract(archive, unpacked.path()), QStringList{"Zorim.sqlite"});

        // Empties the store first, so that the two texts found after the restore can only come
        // from the archive.
        context->performAndWait([&] {
            for (const auto& todo : context->fetch(TodayTodo::fetchRequest()))
                context->deleteObject(todo);
            context->save();
        });
        QVERIFY(StoreFixture::todayTexts(m_store->backgroundContext()).isEmpty());

        QVERIFY(m_store->restoreCoreData(archive));
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), (QStringList{"first", "second"}));
        // The store keeps working after the restore.
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "third");
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()).size(), 3);
    }

    // The first backup is taken while the store is empty, the second after one insertion.
    // Restoring the shared path must bring back "later", which shows that the second backup
    // replaced the first.
    void backupsInOneSecondShareTheirName()
    {
        m_store->load({});
        const QString first = backupPath(*m_store);
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "later");
        const QString second = backupPath(*m_store);
        QCOMPARE(second, first);
        QVERIFY(m_store->restoreCoreData(second));
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), QStringList{"later"});
    }

    // Nothing is loaded here, so there is no store file to work on. The backup hands its error to
    // the caller through the task, while the restore returns false and prints the same sentence,
    // without the "Restore failed: " used for unusable archives.
    void withoutLoadedStoreBothFail()
    {
        const auto result = settled(m_store->backupCoreData());
        const auto* error = std::get_if<ObjectStoreError>(&result);
        QVERIFY(error);
        QCOMPARE(error->domain(), QStringLiteral("CoreDataBackup"));
        QCOMPARE(error->code(), 1);
        QCOMPARE(error->message(), QStringLiteral("The store has no location to back up or restore."));
        bool restored = true;
        const QString output = capturedOutput([&] { restored = m_store->restoreCoreData(m_home->filePath("x.zip")); });
        QVERIFY(!restored);
        QCOMPARE(output, QStringLiteral("The store has no location to back up or restore.\n"));
    }

    // The rows fail for different reasons: an entry name that leads out of the folder, an archive
    // without a Zorim.sqlite, and an entry of the right name whose 4096 bytes are no SQLite file.
    void unusableArchivesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("entryName");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("entry outside the folder") << QByteArray("../Zorim.sqlite") << QByteArray("SQLite format 3");
        QTest::newRow("no store entry") << QByteArray("other.txt") << QByteArray("hello");
        QTest::newRow("not a store") << QByteArray("Zorim.sqlite") << QByteArray(4096, 'x');
    }
    void unusableArchivesChangeNothing()
    {
        QFETCH(QByteArray, entryName);
        QFETCH(QByteArray, content);
        m_store->load({});
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "kept");
        const QString archive = m_home->filePath("bad.zip");
        writeArchive(archive, entryName, content);

        bool restored = true;
        const QString output = capturedOutput([&] { restored = m_store->restoreCoreData(archive); });
        QVERIFY(!restored);
        QVERIFY2(output.startsWith(QStringLiteral("Restore failed: ")), qPrintable(output));
        // If the "../Zorim.sqlite" entry were unpacked relative to workingFolder(), it would land
        // exactly here, one level up.
        QVERIFY(!QFile::exists(QDir(Containers::temporaryDirectory()).filePath("Zorim.sqlite")));
        QVERIFY(!QDir(workingFolder()).exists());
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), QStringList{"kept"});
    }

    // Each row's SQL is run on a store taken from a real backup, so the archive differs from an
    // acceptable one by that change alone. Additions are refused as well as alterations: an extra
    // view, index or column is enough.
    void storesNotExactlyOursAreRefused_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::newRow("a trigger") << QByteArray(
            "CREATE TRIGGER t AFTER INSERT ON SomedayTodo BEGIN SELECT RAISE(FAIL, 'no'); END");
        QTest::newRow("a view") << QByteArray("CREATE VIEW v AS SELECT 1");
        QTest::newRow("a table of its own") << QByteArray("CREATE TABLE notes (x)");
        QTest::newRow("an index of its own") << QByteArray("CREATE INDEX i ON TodayTodo (todo)");
        QTest::newRow("a column of its own") << QByteArray("ALTER TABLE TodayTodo ADD COLUMN extra TEXT");
        QTest::newRow("other columns") << QByteArray(
            "DROP TABLE TodayTodo; CREATE TABLE TodayTodo (Z_ID TEXT PRIMARY KEY, name TEXT)");
        QTest::newRow("a column of another type") << QByteArray(
            "DROP TABLE TodayTodo; CREATE TABLE TodayTodo (Z_ID INTEGER PRIMARY KEY, Z_OPT INTEGER NOT NULL,"
            " Z_STAMP INTEGER NOT NULL, Z_ORIGIN TEXT NOT NULL)");
    }
    // Backs up, unpacks, changes the store with the row's SQL and packs it again. The refusal must
    // leave the open store usable, hence the insertion at the end; its text sorts before "kept".
    void storesNotExactlyOursAreRefused()
    {
        QFETCH(QByteArray, sql);
        m_store->load({});
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "kept");
        QTemporaryDir unpacked;
        ZipArchive::extract(backupPath(*m_store), unpacked.path());
        runSql(unpacked.filePath("Zorim.sqlite"), sql);
        const QString archive = m_home->filePath("hostile.zip");
        ZipArchive::create(archive, {unpacked.filePath("Zorim.sqlite")});

        bool restored = true;
        const QString output = capturedOutput([&] { restored = m_store->restoreCoreData(archive); });
        QVERIFY(!restored);
        QVERIFY2(output.startsWith(QStringLiteral("Restore failed: ")), qPrintable(output));
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), QStringList{"kept"});
        QVERIFY(!QDir(workingFolder()).exists());
        // The store still takes saves of both kinds.
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "after");
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), (QStringList{"after", "kept"}));
    }

    // A column that is absent is accepted, unlike an additional one, which
    // storesNotExactlyOursAreRefused expects to be turned down. Dropping timeZone from a fresh
    // backup stands for a store written before that column existed.
    void aStoreOfAnEarlierModelRestores()
    {
        m_store->load({});
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "older");
        QTemporaryDir unpacked;
        ZipArchive::extract(backupPath(*m_store), unpacked.path());
        runSql(unpacked.filePath("Zorim.sqlite"), "ALTER TABLE TodayTodo DROP COLUMN timeZone");
        const QString archive = m_home->filePath("older.zip");
        ZipArchive::create(archive, {unpacked.filePath("Zorim.sqlite")});
        // Taken before the restore, to be compared with the identifier of the store that is open
        // after it.
        const QString before = m_store->persistenceController()
                                   .container()
                                   ->persistentStoreCoordinator()
                                   ->persistentStores()
                                   .first()
                                   ->identifier();

        QVERIFY(m_store->restoreCoreData(archive));
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), QStringList{"older"});
        QVERIFY(!QDir(workingFolder()).exists());
        // A restored store is a new installation to the peers of the cloud folder.
        QVERIFY(m_store->persistenceController()
                    .container()
                    ->persistentStoreCoordinator()
                    ->persistentStores()
                    .first()
                    ->identifier()
                != before);
    }

    // Each row breaks one limit only: 17 entries of one byte unpack to just 17 bytes, and the 513
    // MiB, which is 537919488 bytes, sit in a single entry.
    void archivesBeyondTheLimitsAreRefused_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("entrySize");
        QTest::newRow("too many entries") << 17 << qint64(1);
        QTest::newRow("too large unpacked") << 1 << qint64(513) * 1024 * 1024;
    }
    void archivesBeyondTheLimitsAreRefused()
    {
        QFETCH(int, entries);
        QFETCH(qint64, entrySize);
        m_store->load({});
        StoreFixture::insertTodayTodo(m_store->backgroundContext(), "kept");
        const QString archive = m_home->filePath("large.zip");
        writeZeroArchive(archive, entries, entrySize);

        bool restored = true;
        const QString output = capturedOutput([&] { restored = m_store->restoreCoreData(archive); });
        QVERIFY(!restored);
        // A file of zeros is no store either, so the longer prefix asks that the reason given be
        // about the archive.
        QVERIFY2(output.startsWith(QStringLiteral("Restore failed: the archive")), qPrintable(output));
        QVERIFY(!QDir(workingFolder()).exists());
        QCOMPARE(StoreFixture::todayTexts(m_store->backgroundContext()), QStringList{"kept"});
    }

    // A disk that fills while the archive is made: the failure keeps its reason, and nothing
    // of the attempt stays behind.
    void aBackupThatCannotBeWrittenSaysWhy()
    {
        m_store->load({});
        const auto context = m_store->backgroundContext();
        // 40 texts of 500 letters make 20000 bytes, more than the 16384 the limit below allows for
        // a file, so a full copy of the store cannot fit. The inserts run before the limit is set.
        for (int n = 0; n < 40; ++n)
            StoreFixture::insertTodayTodo(context, QString(500, QLatin1Char('a' + n % 26)));
        std::variant<QString, ObjectStoreError> result;
        {
            // The inner block ends the limit before the checks, so that only the backup runs under
            // it.
            FileSizeLimit fullDisk(16 * 1024);
            result = settled(m_store->backupCoreData());
        }
        const auto* error = std::get_if<ObjectStoreError>(&result);
        QVERIFY(error);
        QCOMPARE(error->domain(), QStringLiteral("CoreDataBackup"));
        // EFBIG is the system's error for a file growing past a size limit; a disk that is really
        // full would give ENOSPC. It has to arrive here unchanged through the backup's own error.
        QCOMPARE(error->systemError(), EFBIG);
        QVERIFY(!error->message().isEmpty());
        QVERIFY(QDir(Containers::temporaryDirectory()).isEmpty());
    }

    // An interrupted backup leaves its snapshot and unfinished archive; a finished archive
    // nobody saved stays too. The next start removes them and nothing else.
    void leftoversOfEarlierBackupsGoAtTheNextStart()
    {
        // The store was constructed in init(), before these files exist, so it is the load below
        // that has to remove them.
        const QDir temporary(Containers::temporaryDirectory());
        // Covers a snapshot folder with an unfinished and one with a finished copy, an archive of
        // each kind, and the folder a restore works in.
        const QStringList left{"snapshot-a1B2c3/Zorim.sqlite.partial", "snapshot-Zz9999/Zorim.sqlite",
                               "Zorim_backup_20250101_000000.zip", "Zorim_backup_20250101_000001.zip.partial",
                               "Zorim_backup/Zorim.sqlite"};
        for (const QString& name : left) {
            // For a name without a folder, path() is ".", which exists already, so the same line
            // serves files and folders.
            QVERIFY(temporary.mkpath(QFileInfo(name).path()));
            QFile file(temporary.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left");
        }
        QFile other(temporary.filePath("other.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        m_store->load({});
        // Hidden entries are listed too, so a leftover whose name starts with a dot would also
        // fail the test.
        QCOMPARE(temporary.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"other.txt"});
    }

private:
    static QString workingFolder() { return QDir(Containers::temporaryDirectory()).filePath("Zorim_backup"); }

    QString storePath() const
    {
        return QDir(*Containers::appGroup("group.com.zorim.planner.beta")).filePath("Zorim.sqlite");
    }

    // Members are destroyed in reverse order, so the store goes before its home even without
    // cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<ZorimCoreData> m_store;
};

QTEST_GUILESS_MAIN(ZorimCoreDataBackupTests)
#include "ZorimCoreDataBackupTests.moc"
