#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <NotificationCenter.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimeZone>
#include <sqlite3.h>

using namespace Platform;
using namespace StoreFixture;

namespace {

// A connection of its own to a store file, which sees whether any other connection has
// committed to it since it was opened.
class CommitWatch
{
public:
    explicit CommitWatch(const QString& path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        m_start = dataVersion();
    }
    ~CommitWatch() { sqlite3_close(m_db); }
    bool sawCommit() const { return dataVersion() != m_start; }

private:
    qint64 dataVersion() const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &statement, nullptr);
        const qint64 version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_finalize(statement);
        return version;
    }

    sqlite3* m_db = nullptr;
    qint64 m_start = 0;
};

} // namespace

// Two containers, each with its own store file, mirrored through one cloud folder.
class CloudMirrorTests : public QObject
{
    Q_OBJECT

private:
    struct Side
    {
        std::shared_ptr<PersistentContainer> container;
        std::shared_ptr<ManagedObjectContext> context;
        qint64 clock = 0; // milliseconds after the base instant
    };

    std::unique_ptr<TemporaryHome> m_home;
    Side m_a;
    Side m_b;

    void open(Side& side, const QString& file)
    {
        side.container = loadedContainer(m_home->filePath(file),
                                         {true, true, true, m_home->filePath(QStringLiteral("Cloud"))});
        side.container->persistentStoreCoordinator()->setClock([&side] {
            return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + side.clock, QTimeZone::utc());
        });
        side.context = configuredContext(*side.container, QStringLiteral("ZorimCoreData"));
    }

    static void sync(Side& side) { std::static_pointer_cast<PersistentCloudKitContainer>(side.container)->syncNow(); }

    void syncBoth()
    {
        sync(m_a);
        sync(m_b);
        sync(m_a);
    }

    static void write(Side& side, qint64 at, const std::function<void(ManagedObjectContext&)>& change)
    {
        side.clock = at;
        side.context->performAndWait([&] {
            change(*side.context);
            side.context->save();
        });
    }

    QString cloudFolder() const { return m_home->filePath(QStringLiteral("Cloud/Fixture")); }

    static QString identifier(const Side& side)
    {
        return side.container->persistentStoreCoordinator()->persistentStores().first()->identifier();
    }

    QString logPath(const Side& side) const { return QDir(cloudFolder()).filePath(identifier(side) + QStringLiteral(".jsonl")); }

    static QList<PersistentHistoryTransaction> imports(Side& side)
    {
        auto request = PersistentHistoryChangeRequest::fetchHistory(std::nullopt);
        request.setPredicate(Predicate::equal(QStringLiteral("author"), CloudImportAuthor));
        QList<PersistentHistoryTransaction> transactions;
        side.context->performAndWait([&] { transactions = side.context->execute(request).transactions; });
        return transactions;
    }

    // A copy of a log under the identifier in small letters, inside and out, in the
    // earlier unchecked line form, as a careless tool might leave it.
    static void copyInSmallLetters(const QString& source, const QString& identifier, const QString& folder)
    {
        QFile input(source);
        QVERIFY(input.open(QIODevice::ReadOnly));
        QFile output(QDir(folder).filePath(identifier.toLower() + QStringLiteral(".jsonl")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        for (QByteArray line : input.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            if (const qsizetype tab = line.lastIndexOf('\t'); tab >= 0)
                line.truncate(tab);
            output.write(line.replace(identifier.toUtf8(), identifier.toLower().toUtf8()) + '\n');
        }
    }

    QString backup(const Side& side, const QString& name) const
    {
        const auto coordinator = side.container->persistentStoreCoordinator();
        const QString path = m_home->filePath(name);
        coordinator->copyPersistentStore(coordinator->persistentStores().first()->url(), path);
        return path;
    }

    static void restore(Side& side, const QString& backupPath)
    {
        const auto coordinator = side.container->persistentStoreCoordinator();
        coordinator->replacePersistentStore(coordinator->persistentStores().first()->url(), backupPath);
        side.container->loadPersistentStores([](const PersistentStoreDescription&, const std::optional<ObjectStoreError>& error) {
            QVERIFY(!error);
        });
    }

    static void rename(Side& side, qint64 at, const QString& from, const QString& to)
    {
        write(side, at, [&](ManagedObjectContext& c) {
            for (const auto& item : c.fetch(FetchRequest(QStringLiteral("Item")))) {
                if (item->value(QStringLiteral("title")).toString() == from)
                    item->setValue(QStringLiteral("title"), to);
            }
        });
    }

    static std::shared_ptr<ManagedObject> only(ManagedObjectContext& context)
    {
        return context.fetch(FetchRequest(QStringLiteral("Item"))).first();
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        open(m_a, QStringLiteral("A.sqlite"));
        open(m_b, QStringLiteral("B.sqlite"));
    }
    void cleanup()
    {
        m_a = {};
        m_b = {};
        m_home.reset();
    }

    void importsArriveAsAnotherAuthorAndAreAnnounced()
    {
        int announced = 0;
        const void* coordinator = m_b.container->persistentStoreCoordinator().get();
        const auto observer = NotificationCenter::defaultCenter().addObserver(
            PersistentStoreRemoteChangeNotification, coordinator, [&](const Notification&) { ++announced; });
        saveItem(*m_a.context, QStringLiteral("from A"));
        syncBoth();
        NotificationCenter::defaultCenter().removeObserver(observer);

        QCOMPARE(titles(*m_b.context), QStringList{"from A"});
        QVERIFY(announced >= 1);
        auto request = PersistentHistoryChangeRequest::fetchHistory(std::nullopt);
        request.setPredicate(Predicate::notEqual(QStringLiteral("author"), QStringLiteral("ZorimCoreData")));
        m_b.context->performAndWait([&] {
            const auto transactions = m_b.context->execute(request).transactions;
            QCOMPARE(transactions.size(), 1);
            QCOMPARE(transactions.first().author, CloudImportAuthor);
        });
        // A store writes only its own log, and only once it has saved something.
        const QString aLog = m_a.container->persistentStoreCoordinator()->persistentStores().first()->identifier()
            + QStringLiteral(".jsonl");
        QCOMPARE(QDir(m_home->filePath(QStringLiteral("Cloud/Fixture"))).entryList(QDir::Files), QStringList{aLog});
    }

    void savesReachTheOtherSideUnasked()
    {
        saveItem(*m_a.context, QStringLiteral("first"), 1);
        saveItem(*m_a.context, QStringLiteral("second"), 2);
        QTRY_COMPARE(titles(*m_b.context), (QStringList{"first", "second"}));
    }

    void aSaveNotYetInTheLogIsWrittenAtTheNextStart()
    {
        saveItem(*m_a.context, QStringLiteral("kept"));
        m_a = {};
        open(m_a, QStringLiteral("A.sqlite"));
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{"kept"});
    }

    void importsMergeIntoLiveContexts()
    {
        saveItem(*m_a.context, QStringLiteral("first"));
        syncBoth();
        std::shared_ptr<ManagedObject> held;
        m_b.context->performAndWait([&] { held = only(*m_b.context); });
        write(m_a, 10, [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("second")); });
        syncBoth();
        const auto seen = [&] {
            QString title;
            m_b.context->performAndWait([&] { title = held->value(QStringLiteral("title")).toString(); });
            return title;
        };
        QTRY_COMPARE(seen(), QStringLiteral("second"));
    }

    void conflictingWritesConvergeOnTheNewest_data()
    {
        QTest::addColumn<qint64>("aAt");
        QTest::addColumn<QString>("aDoes"); // "update" or "delete"
        QTest::addColumn<qint64>("bAt");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("later update wins") << qint64(100) << "update" << qint64(200) << QStringList{"B"};
        QTest::newRow("earlier update loses") << qint64(300) << "update" << qint64(200) << QStringList{"A"};
        QTest::newRow("later delete wins") << qint64(300) << "delete" << qint64(200) << QStringList{};
        QTest::newRow("update after delete wins") << qint64(100) << "delete" << qint64(200) << QStringList{"B"};
    }
    void conflictingWritesConvergeOnTheNewest()
    {
        QFETCH(qint64, aAt);
        QFETCH(QString, aDoes);
        QFETCH(qint64, bAt);
        QFETCH(QStringList, expected);
        saveItem(*m_a.context, QStringLiteral("start"));
        syncBoth();
        write(m_a, aAt, [&](ManagedObjectContext& c) {
            if (aDoes == QLatin1String("delete"))
                c.deleteObject(only(c));
            else
                only(c)->setValue(QStringLiteral("title"), QStringLiteral("A"));
        });
        write(m_b, bAt, [](ManagedObjectContext& c) { only(c)->setValue(QStringLiteral("title"), QStringLiteral("B")); });
        syncBoth();
        QCOMPARE(titles(*configuredContext(*m_a.container)), expected);
        QCOMPARE(titles(*configuredContext(*m_b.container)), expected);
    }

    void aTornLineIsCutAndTheChangeStillArrives()
    {
        saveItem(*m_a.context, QStringLiteral("first"), 1);
        syncBoth();
        // A full disk cut the next append short; the reader sees the fragment meanwhile.
        QFile log(logPath(m_a));
        QVERIFY(log.open(QIODevice::Append));
        log.write("{\"seq\":\"2\",\"origin\":\"");
        log.close();
        sync(m_b);
        saveItem(*m_a.context, QStringLiteral("second"), 2);
        syncBoth();
        QCOMPARE(titles(*m_b.context), (QStringList{"first", "second"}));
    }

    void aSaveTheLogCouldNotTakeArrivesLater()
    {
        QVERIFY(QDir().mkpath(logPath(m_a))); // the log cannot be written while this is in its way
        saveItem(*m_a.context, QStringLiteral("waited"));
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{});
        QVERIFY(QDir(logPath(m_a)).removeRecursively());
        syncBoth();
        QCOMPARE(titles(*m_b.context), QStringList{"waited"});
    }

    void damagedLinesArePassedOver()
    {
        m_b = {}; // closed, so it reads the log only once it is damaged
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        sync(m_a);
        QFile log(logPath(m_a));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QByteArray content = log.readAll();
        log.close();
        // A line whose text no longer fits its checksum, then a whole one after it.
        QByteArray damaged = content;
        damaged.replace("kept", "kEpt");
        damaged.replace("\"seq\":\"1\"", "\"seq\":\"9\"");
        QVERIFY(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
        log.write(damaged + content);
        log.close();
        open(m_b, QStringLiteral("B.sqlite"));
        sync(m_b);
        QCOMPARE(titles(*m_b.context), QStringList{"kept"});
    }

    void onlyPlainLogsOfOtherInstallationsAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("own identifier in small letters") << "own lower case";
        QTest::newRow("a link to a log elsewhere") << "link";
        QTest::newRow("a peer's identifier in small letters") << "peer lower case";
    }
    void onlyPlainLogsOfOtherInstallationsAreRead()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("own lower case")) {
            saveItem(*m_a.context, QStringLiteral("own"));
            sync(m_a);
            copyInSmallLetters(logPath(m_a), identifier(m_a), cloudFolder());
            sync(m_a);
            QCOMPARE(imports(m_a).size(), 0);
            return;
        }
        m_a = {}; // closed, so it cannot read B's log before it is moved
        saveItem(*m_b.context, QStringLiteral("from B"));
        sync(m_b);
        const QString outside = m_home->filePath(QStringLiteral("elsewhere.jsonl"));
        QVERIFY(QFile::rename(logPath(m_b), outside));
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(outside, logPath(m_b)));
        else
            copyInSmallLetters(outside, identifier(m_b), cloudFolder());
        open(m_a, QStringLiteral("A.sqlite"));
        sync(m_a);
        QCOMPARE(titles(*m_a.context), QStringList{});
    }

    void restoringABackupConvergesWithTheOtherSide_data()
    {
        QTest::addColumn<bool>("ownBackup");
        QTest::newRow("own backup") << true;
        QTest::newRow("the other side's backup") << false;
    }
    void restoringABackupConvergesWithTheOtherSide()
    {
        QFETCH(bool, ownBackup);
        saveItem(*m_a.context, QStringLiteral("kept"), 1);
        syncBoth();
        const QString saved = backup(ownBackup ? m_a : m_b, QStringLiteral("backup.sqlite"));
        rename(m_a, 10, QStringLiteral("kept"), QStringLiteral("undone by the restore"));
        syncBoth();
        const QString before = identifier(m_a);
        restore(m_a, saved);
        QVERIFY(identifier(m_a) != before);
        QVERIFY(identifier(m_a) != identifier(m_b));
        saveItem(*m_b.context, QStringLiteral("from B after"), 2);
        saveItem(*m_a.context, QStringLiteral("from A after"), 3);
        syncBoth();
        const QStringList expected{"kept", "from B after", "from A after"};
        QCOMPARE(titles(*m_a.context), expected);
        QCOMPARE(titles(*m_b.context), expected);
    }

    void aLeftoverOfAStoppedReplacementIsRemovedAtOpen()
    {
        const QString url = m_a.container->persistentStoreCoordinator()->persistentStores().first()->url();
        m_a = {};
        QFile leftover(url + QStringLiteral(".replacing"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("half a copy");
        leftover.close();
        open(m_a, QStringLiteral("A.sqlite"));
        QVERIFY(!QFile::exists(url + QStringLiteral(".replacing")));
    }

    void syncingWithNothingNewWritesNothing()
    {
        saveItem(*m_b.context, QStringLiteral("from B"));
        syncBoth();
        QCOMPARE(titles(*m_a.context), QStringList{"from B"});
        const CommitWatch watch(m_a.container->persistentStoreCoordinator()->persistentStores().first()->url());
        for (int round = 0; round < 5; ++round)
            syncBoth();
        QVERIFY(!watch.sawCommit());
    }
};

QTEST_MAIN(CloudMirrorTests)
#include "CloudMirrorTests.moc"
