/*
 * Checks what a load does with a store file it cannot use as it is: a damaged one is kept byte for
 * byte beside a new store, one that lacks only later tables opens in place, and a path that cannot
 * be opened is left alone. Most tests fill a store through one ZorimCoreData, let it go, alter the
 * file by plain writes or through SQLite, and load it with another. They then compare the load's
 * reports, the storeSetAside signals and the files left in the folder. The file must be closed
 * whenever it is altered, and the handler and the signal spy must be in place before the load.
 */
#include "Containers.h"
#include "Defaults.h"
#include "PersistentStoreCoordinator.h"
#include "StoreFixture.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"
#include "ZorimCoreDataUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <sqlite3.h>

using namespace Platform;

namespace {

// SQLite's default page size, in which the damage below is measured. The zeros and the garbage
// start at this offset, so page one with the file header stays whole.
constexpr qint64 pageSize = 4096;

QString storePath()
{
    return QDir(*Containers::appGroup(QStringLiteral("group.com.zorim.planner.beta"))).filePath("Zorim.sqlite");
}

// Has to come before the ZorimCoreData is made, because the choice is read when its controller is
// built. The setting stays in the suite, so the store loaded after the damage mirrors, or does
// not, as the first one did.
void storeCloudSync(bool on)
{
    Defaults::suite(ZorimCoreDataUserDefaults::appGroupIdentifier())->setObject("shouldUseICloudSync", on);
}

// A file that cannot be opened reads as empty, which lets a test compare a log that should not
// exist with an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A check that fails here marks the test as failed but returns from this helper only. Truncate
// matters when the new bytes are shorter than the old file, whose tail would otherwise remain.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A store of many pages, written whole into its file (no write-ahead log beside it).
void makeStoreOfManyPages(bool mirrored)
{
    storeCloudSync(mirrored);
    // Local to this function, so the store is let go on return and the tests find its file closed.
    ZorimCoreData store;
    store.load({});
    const auto context = store.backgroundContext();
    // Each text has 209 characters, 9 for a start such as "to-do 07 " and 200 of filler, so that
    // 60 rows take up several pages. The fixed-width number lets a test know the first one by
    // "to-do 00 ".
    for (int n = 0; n < 60; ++n)
        StoreFixture::insertTodayTodo(
            context, QStringLiteral("to-do %1 ").arg(n, 2, 10, QLatin1Char('0')) + QString(200, QLatin1Char('x')));
    if (mirrored)
        store.persistenceController().container()->persistentStoreCoordinator()->syncNow();
}

// Runs the SQL on the closed store file, as another program might.
void alterClosedStore(const char* sql)
{
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is for the test that removes the file first; for the others the file is
    // already there.
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(storePath()).constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
             SQLITE_OK);
    // The result is compared only after the close, because a failing QCOMPARE returns at once and
    // would leave the connection open.
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // For a file in WAL mode, closing the last connection also brings the log into the main file,
    // so the bytes read afterwards hold the change.
    sqlite3_close(db);
    QCOMPARE(result, SQLITE_OK);
}

// The files beside the store that hold an unreadable one, without their logs.
QStringList keptFiles()
{
    QStringList kept = QFileInfo(storePath()).dir().entryList({"Zorim.sqlite.damaged-*"}, QDir::Files, QDir::Name);
    // A store kept together with its log matches the pattern more than once, while the tests count
    // one entry for each kept store.
    kept.removeIf([](const QString& name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    return kept;
}

// What each load told the application: the store's location, or "failure".
void recordReports(ZorimCoreData& store, QStringList& reports)
{
    // The handler holds a reference to the list, which therefore has to last through every load of
    // this store.
    store.setLogHandler([&reports](const ZorimCoreData::LoadReport& report) {
        reports << (std::holds_alternative<QString>(report) ? std::get<QString>(report) : QStringLiteral("failure"));
    });
}

// A load reports the store's place as a file URL, so the plain path would not compare equal.
QString location()
{
    return QUrl::fromLocalFile(storePath()).toString();
}

} // namespace

class DamagedStoreTests : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and every data row, so the kept files counted are those of one row
    // alone.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    // Each kind of damage SQLite finds when it opens the file or reads it through.
    void aDamagedStoreIsKeptAsItWasAndANewOneStarts_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("withLog");
        QTest::newRow("not SQLite") << "text" << true;
        QTest::newRow("truncated header") << "header" << false;
        QTest::newRow("truncated mid-page") << "mid-page" << false;
        QTest::newRow("zero-filled pages") << "zeros" << false;
        QTest::newRow("random garbage pages") << "garbage" << false;
    }
    void aDamagedStoreIsKeptAsItWasAndANewOneStarts()
    {
        QFETCH(QString, damage);
        QFETCH(bool, withLog);
        makeStoreOfManyPages(false);
        QByteArray bytes = fileBytes(storePath());
        // The widest damage ends with page four, so a file of more than six pages has sound pages
        // left after it.
        QVERIFY(bytes.size() > 6 * pageSize);
        if (damage == "text") {
            bytes = "These are not the to-dos you are looking for.\n";
        } else if (damage == "header") {
            // SQLite's file header is 100 bytes long, so the file now ends inside it.
            bytes.truncate(60);
        } else if (damage == "mid-page") {
            // 3 * 4096 + 2048 = 14336 bytes: three whole pages and half of the fourth.
            bytes.truncate(3 * pageSize + pageSize / 2);
        } else if (damage == "zeros") {
            // Bytes 4096 to 16383, which are pages two to four, become zeros while the file keeps
            // its length and its header.
            bytes.replace(pageSize, 3 * pageSize, QByteArray(3 * pageSize, '\0'));
        } else {
            // The fixed seed gives the same garbage in every run. It fills bytes 4096 to 12287,
            // pages two and three.
            QRandomGenerator random(7);
            for (qint64 at = pageSize; at < 3 * pageSize; ++at)
                bytes[at] = char(random.bounded(256));
        }
        writeBytes(storePath(), bytes);
        const QByteArray log = "a log of no store";
        // SQLite pairs a log with its store by name, so one left in place would end up beside the
        // new store. It has to move along with the damaged file.
        if (withLog)
            writeBytes(storePath() + "-wal", log);

        ZorimCoreData store;
        QStringList reports;
        recordReports(store, reports);
        QSignalSpy setAside(&store, SIGNAL(storeSetAside(QString)));
        // The signal is given as text and looked up at run time; a wrong signature would leave a
        // spy that counts nothing.
        QVERIFY(setAside.isValid());
        store.load({});

        QCOMPARE(reports, QStringList{location()});
        QCOMPARE(keptFiles().size(), 1);
        const QString kept = QFileInfo(storePath()).dir().filePath(keptFiles().first());
        QCOMPARE(setAside.count(), 1);
        QCOMPARE(setAside.first().first().toString(), kept);
        QCOMPARE(fileBytes(kept), bytes);
        QCOMPARE(fileBytes(kept + "-wal"), withLog ? log : QByteArray());

        // The new store takes what is written and keeps it.
        StoreFixture::insertTodayTodo(store.backgroundContext(), "written after");
        // Exactly one text: with mirroring off, none of the sixty earlier to-dos comes back.
        QCOMPARE(StoreFixture::todayTexts(store.backgroundContext()), QStringList{"written after"});
    }

    // Once kept aside, the old file is not a matter of any later start.
    void theNextStartFindsTheNewStore()
    {
        makeStoreOfManyPages(false);
        writeBytes(storePath(), "not a store");
        {
            // This start sets the file aside and lets its new store go at the closing brace,
            // before the next object opens it.
            ZorimCoreData first;
            first.load({});
            StoreFixture::insertTodayTodo(first.backgroundContext(), "kept across starts");
        }
        ZorimCoreData next;
        QSignalSpy setAside(&next, SIGNAL(storeSetAside(QString)));
        QStringList reports;
        recordReports(next, reports);
        next.load({});
        QCOMPARE(setAside.count(), 0);
        QCOMPARE(reports, QStringList{location()});
        // Still the one file kept by the first start; the second has added none.
        QCOMPARE(keptFiles().size(), 1);
        QCOMPARE(StoreFixture::todayTexts(next.backgroundContext()), QStringList{"kept across starts"});
    }

    // The installation's own change log in the cloud folder holds every to-do it saved.
    void aMirroredStoreIsRebuiltFromItsCloudLog()
    {
        makeStoreOfManyPages(true);
        writeBytes(storePath(), "not a store");

        ZorimCoreData store;
        QSignalSpy setAside(&store, SIGNAL(storeSetAside(QString)));
        store.load({});
        QCOMPARE(setAside.count(), 1);
        // Brings the log in now, so that the count below does not depend on when an import would
        // come by itself.
        store.persistenceController().container()->persistentStoreCoordinator()->syncNow();
        const QStringList texts = StoreFixture::todayTexts(store.backgroundContext());
        QCOMPARE(texts.size(), 60);
        QVERIFY(texts.first().startsWith("to-do 00 "));
    }

    // A table of the model or of the store's own gone from the file: opening the file would
    // make it again, empty.
    void aStoreMissingATableIsKeptAsItWasAndANewOneStarts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("the day's to-dos") << "TodayTodo" << false;
        QTest::newRow("the day's to-dos, mirrored") << "TodayTodo" << true;
        QTest::newRow("the someday to-dos, mirrored") << "SomedayTodo" << true;
        QTest::newRow("the store's identity, mirrored") << "Z_METADATA" << true;
        QTest::newRow("the history") << "Z_TRANSACTION" << false;
        QTest::newRow("what was imported, mirrored") << "Z_MIRROR_IMPORTED" << true;
    }
    void aStoreMissingATableIsKeptAsItWasAndANewOneStarts()
    {
        QFETCH(QString, table);
        QFETCH(bool, mirrored);
        makeStoreOfManyPages(mirrored);
        // The file remains a sound SQLite database, so only the table's absence can tell that
        // something was lost. The temporary UTF-8 bytes live until the call has returned.
        alterClosedStore(QStringLiteral("DROP TABLE %1").arg(table).toUtf8().constData());
        // Read after the drop, since the file must be kept as the load found it and not as it was
        // first written.
        const QByteArray bytes = fileBytes(storePath());

        ZorimCoreData store;
        QStringList reports;
        recordReports(store, reports);
        QSignalSpy setAside(&store, SIGNAL(storeSetAside(QString)));
        store.load({});

        QCOMPARE(reports, QStringList{location()});
        QCOMPARE(keptFiles().size(), 1);
        const QString kept = QFileInfo(storePath()).dir().filePath(keptFiles().first());
        QCOMPARE(setAside.count(), 1);
        QCOMPARE(setAside.first().first().toString(), kept);
        QCOMPARE(fileBytes(kept), bytes);
        if (mirrored) {
            // Filled again from the installation's own log in the cloud folder.
            store.persistenceController().container()->persistentStoreCoordinator()->syncNow();
            const QStringList texts = StoreFixture::todayTexts(store.backgroundContext());
            QCOMPARE(texts.size(), 60);
            QVERIFY(texts.first().startsWith("to-do 00 "));
        } else {
            // Without mirroring there is nothing to fill the new store from; the earlier to-dos
            // are in the kept file only.
            QVERIFY(StoreFixture::todayTexts(store.backgroundContext()).isEmpty());
        }
        StoreFixture::insertTodayTodo(store.backgroundContext(), "written after");
        // Asks for the one text among others, because the mirrored rows already hold sixty to-dos
        // here.
        QVERIFY(StoreFixture::todayTexts(store.backgroundContext()).contains("written after"));
    }

    // Tables a store of an earlier form was made without, and a file no store was ever made
    // in, are no damage: the store opens in place and makes them.
    void aStoreWithoutTheTablesAddedSinceOpensInPlace_data()
    {
        // Run on the closed store; none: a file SQLite made in its place, of no table yet.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("todos");
        QTest::newRow("without the waiting updates and the exports' marks")
            << "DROP TABLE Z_MIRROR_EARLY; DROP TABLE Z_MIRROR_EXPORTED" << 60;
        QTest::newRow("a file of no tables") << "" << 0;
    }
    void aStoreWithoutTheTablesAddedSinceOpensInPlace()
    {
        QFETCH(QString, sql);
        QFETCH(int, todos);
        makeStoreOfManyPages(false);
        if (sql.isEmpty()) {
            QVERIFY(QFile::remove(storePath()));
            // SQLite writes nothing to a new database until something has to be stored; changing
            // the journal mode makes it write the header page, so the file has a size but no
            // tables.
            alterClosedStore("PRAGMA journal_mode=WAL");
            QVERIFY(QFileInfo(storePath()).size() > 0);
        } else {
            alterClosedStore(sql.toUtf8().constData());
        }

        ZorimCoreData store;
        QStringList reports;
        recordReports(store, reports);
        QSignalSpy setAside(&store, SIGNAL(storeSetAside(QString)));
        store.load({});
        QCOMPARE(reports, QStringList{location()});
        // No signal and no kept file: the tables were made in the file itself, and the to-dos it
        // held are still counted below.
        QCOMPARE(setAside.count(), 0);
        QVERIFY(keptFiles().isEmpty());
        QCOMPARE(StoreFixture::todayTexts(store.backgroundContext()).size(), todos);
    }

    void aSetAsideStoreIsUntoldUntilTold_data()
    {
        QTest::addColumn<bool>("toldOfIt");
        QTest::newRow("told of it") << true;
        QTest::newRow("told of another kept file") << false;
    }
    // A run may end before its user hears that the store was set aside: the next one tells.
    void aSetAsideStoreIsUntoldUntilTold()
    {
        QFETCH(bool, toldOfIt);
        makeStoreOfManyPages(false);
        writeBytes(storePath(), "not a store");
        QString kept;
        {
            ZorimCoreData first;
            QSignalSpy setAside(&first, SIGNAL(storeSetAside(QString)));
            first.load({});
            QCOMPARE(setAside.count(), 1);
            kept = setAside.first().first().toString();
            QCOMPARE(first.untoldSetAside(), std::optional(kept));
        }
        {
            ZorimCoreData next;
            QSignalSpy setAside(&next, SIGNAL(storeSetAside(QString)));
            next.load({});
            // The second load finds a sound store and sets nothing aside, so the path compared
            // next can only come from what the first run left behind.
            QCOMPARE(setAside.count(), 0);
            QCOMPARE(next.untoldSetAside(), std::optional(kept));
            // Only the path that was recorded clears the record; being told of another kept file
            // leaves it for the next run.
            next.setAsideTold(toldOfIt ? kept : storePath() + ".damaged-20261201T000000000Z");
        }
        // A third object, so that the answer is what outlasted the second one and not something it
        // still held in memory.
        ZorimCoreData later;
        later.load({});
        QCOMPARE(later.untoldSetAside(), toldOfIt ? std::nullopt : std::optional(kept));
    }

    // A store that cannot be opened for another reason is no damaged file: it stays in place.
    void aStoreThatCannotBeOpenedIsLeftAlone()
    {
        storeCloudSync(false);
        // Makes a folder where the store file belongs: SQLite cannot open it, yet there is no
        // damaged file to keep.
        QVERIFY(QDir().mkpath(storePath()));
        ZorimCoreData store;
        QSignalSpy setAside(&store, SIGNAL(storeSetAside(QString)));
        QStringList reports;
        recordReports(store, reports);
        store.load({});
        // One load gives two reports here, the failure first and then the location.
        QCOMPARE(reports, (QStringList{"failure", location()}));
        QCOMPARE(setAside.count(), 0);
        // The folder must still be there under its own name, neither renamed nor replaced by a
        // store file.
        QVERIFY(QFileInfo(storePath()).isDir());
        QVERIFY(keptFiles().isEmpty());
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

QTEST_GUILESS_MAIN(DamagedStoreTests)
#include "DamagedStoreTests.moc"
