#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <NotificationCenter.h>

#include <QDir>
#include <QTest>
#include <QTimeZone>

using namespace Platform;
using namespace StoreFixture;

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
};

QTEST_MAIN(CloudMirrorTests)
#include "CloudMirrorTests.moc"
