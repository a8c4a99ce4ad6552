/*
 * Checks how PersistenceController configures its store description, and how ZorimCoreData loads,
 * reloads and hands out contexts, on real files under a TemporaryHome. Load tests write the sync
 * choice, create the store, attach a recorder, start the opening in the background in one of two
 * runs, and then call load; the recorded events are compared as a sequence. The program has its
 * own main because one test starts it again as a child process that is expected to end with an
 * error.
 */
#include "BundleModel.h"
#include "Containers.h"
#include "Defaults.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "SomedayTodo.h"
#include "StoreFixture.h"
#include "TemporaryHome.h"
#include "ZorimCoreData.h"
#include "ZorimCoreDataUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QTest>
#include <QUrl>

using namespace Platform;

namespace {

const QString groupFolderName = QStringLiteral("group.com.zorim.planner.beta");

// Takes a QVariant rather than a bool, so that a test can store a value that is not a Boolean.
void storeCloudSync(const QVariant& value)
{
    Defaults::suite(ZorimCoreDataUserDefaults::appGroupIdentifier())->setObject("shouldUseICloudSync", value);
}

QString expectedStorePath()
{
    return QDir(*Containers::appGroup(groupFolderName)).filePath("Zorim.sqlite");
}

// What a load told the application, in order.
struct LoadRecorder
{
    // The handler keeps this recorder's address, so the recorder must stay in place as long as
    // reports can come. A failure is noted without its details.
    QStringList events;
    void attach(ZorimCoreData& store)
    {
        store.setLogHandler([this](const ZorimCoreData::LoadReport& report) {
            if (const auto* location = std::get_if<QString>(&report))
                events.append("success:" + *location);
            else
                events.append("failure");
        });
    }
};

// Each load test runs twice: the stores opened by the load itself, and opened first on a
// thread of their own.
void openingPlaces()
{
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("by the load") << false;
    QTest::newRow("in the background") << true;
}

} // namespace

class ZorimCoreDataTests : public QObject
{
    Q_OBJECT

private slots:
    // Stores are local to the test functions and so are gone before cleanup() removes the home.
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup() { m_home.reset(); }

    void controllerConfiguresItsOneDescription_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<bool>("history");
        QTest::newRow("plain") << false << true;
        QTest::newRow("mirrored") << true << true;
        QTest::newRow("history off") << false << false;
    }
    void controllerConfiguresItsOneDescription()
    {
        QFETCH(bool, cloud);
        QFETCH(bool, history);
        // The controller is only configured and no store is loaded, so the test sees the settings
        // themselves and not what an opened store made of them.
        PersistenceController controller("Zorim", m_home->path(), cloud, history, bundleModel("Zorim"));
        controller.configure();
        const auto descriptions = controller.container()->persistentStoreDescriptions();
        QCOMPARE(descriptions.size(), 1);
        const auto& description = descriptions.first();
        QCOMPARE(description.url(), QDir(m_home->path()).filePath("Zorim.sqlite"));
        QCOMPARE(description.timeout(), 30.0);
        // The value itself is compared, so with history off the option has to read false.
        QCOMPARE(description.option(PersistentHistoryTrackingKey), QVariant(history));
        // The three cloud checks follow the cloud flag alone: "plain" and "history off" differ in
        // history, yet both expect no notifications, no cloud options and no mirroring.
        QCOMPARE(description.isOptionOn(PersistentStoreRemoteChangeNotificationPostOptionKey), cloud);
        QCOMPARE(description.cloudKitContainerOptions().has_value(), cloud);
        QCOMPARE(controller.container()->isCloudMirroring(), cloud);
    }

    // Leaving out the other arguments also pins their defaults: history is tracked, while cloud
    // sync and the in-memory store are off. The time limit is set even when there is no folder.
    void controllerWithoutFolderKeepsTheDefaultDescription()
    {
        PersistenceController controller("Zorim", std::nullopt);
        controller.configure();
        const auto descriptions = controller.container()->persistentStoreDescriptions();
        QCOMPARE(descriptions.size(), 1);
        QCOMPARE(descriptions.first().timeout(), 30.0);
        QCOMPARE(descriptions.first().option(PersistentHistoryTrackingKey), QVariant(true));
        QVERIFY(!controller.enabledCloudKit());
        QVERIFY(!controller.inMemory());
    }

    void loadReportsLocationThenCompletes_data() { openingPlaces(); }
    void loadReportsLocationThenCompletes()
    {
        QFETCH(bool, inBackground);
        storeCloudSync(false);
        ZorimCoreData store;
        LoadRecorder recorder;
        recorder.attach(store);
        if (inBackground)
            store.openInBackground();
        store.load([&] { recorder.events.append("completion"); });
        // The comparison follows the call directly, with no event loop in between, so load must
        // have reported and run the completion before it returned, also when the opening began on
        // another thread. The location is reported as a file URL, not as a plain path.
        QCOMPARE(recorder.events,
                 (QStringList{"success:" + QUrl::fromLocalFile(expectedStorePath()).toString(), "completion"}));
        QCOMPARE(store.viewContext()->mergePolicy(), MergePolicy::MergeByPropertyObjectTrump);
        QCOMPARE(store.viewContext()->transactionAuthor(), QStringLiteral("ZorimCoreData"));
    }

    void failedLoadIsReportedThenTheAppGoesOn_data() { openingPlaces(); }
    void failedLoadIsReportedThenTheAppGoesOn()
    {
        QFETCH(bool, inBackground);
        storeCloudSync(false);
        // A folder where the store file should be keeps the store from opening.
        QVERIFY(QDir().mkpath(expectedStorePath()));
        ZorimCoreData store;
        LoadRecorder recorder;
        recorder.attach(store);
        if (inBackground)
            store.openInBackground();
        store.load([&] { recorder.events.append("completion"); });
        // Three events are expected: the failure, a success for a store opened in place of the
        // first, and the completion, which therefore runs once even though the first opening
        // failed.
        QCOMPARE(recorder.events.size(), 3);
        QCOMPARE(recorder.events.at(0), QStringLiteral("failure"));
        // Only the scheme is checked, so the test leaves open where the replacement store lies.
        QVERIFY(recorder.events.at(1).startsWith("success:file://"));
        QCOMPARE(recorder.events.at(2), QStringLiteral("completion"));
        QCOMPARE(store.viewContext()->automaticallyMergesChangesFromParent(), true);
    }

    // A store file SQLite cannot read is kept aside and a new store opened; the application
    // hears of it on its own thread, before the new store's report.
    void damagedStoreIsSetAsideBeforeTheReport_data() { openingPlaces(); }
    void damagedStoreIsSetAsideBeforeTheReport()
    {
        QFETCH(bool, inBackground);
        storeCloudSync(false);
        {
            QFile file(expectedStorePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            // These bytes lack the header of a SQLite database, so the file exists but cannot be
            // opened as one.
            file.write("not a store at all");
        }
        ZorimCoreData store;
        LoadRecorder recorder;
        recorder.attach(store);
        // With this as context object the slot runs in the test's thread; an emission from another
        // thread would wait there until events are handled.
        connect(&store, &ZorimCoreData::storeSetAside, this, [&](const QString& keptPath) {
            QCOMPARE(QThread::currentThread(), thread());
            // Keeps the file name up to its first hyphen, so whatever follows
            // "Zorim.sqlite.damaged-" does not matter to the comparison.
            recorder.events.append("set aside:" + QFileInfo(keptPath).fileName().section('-', 0, 0));
        });
        if (inBackground)
            store.openInBackground();
        store.load([&] { recorder.events.append("completion"); });
        QCOMPARE(recorder.events,
                 (QStringList{"set aside:Zorim.sqlite.damaged",
                              "success:" + QUrl::fromLocalFile(expectedStorePath()).toString(), "completion"}));
    }

    // The opening goes on without the caller, and only the load tells what it found.
    void anOpeningInTheBackgroundIsToldByTheLoad()
    {
        storeCloudSync(false);
        ZorimCoreData store;
        LoadRecorder recorder;
        recorder.attach(store);
        store.openInBackground();
        // Waits for the store file while handling events, so a report posted to this thread in the
        // meantime could be delivered. The empty list afterwards shows that none was made without
        // load.
        QTRY_VERIFY(QFileInfo::exists(expectedStorePath()));
        QVERIFY(recorder.events.isEmpty());
        store.load({});
        QCOMPARE(recorder.events, QStringList{"success:" + QUrl::fromLocalFile(expectedStorePath()).toString()});
        // Load has to take over the opening already begun; opening the file a second time would
        // leave two stores in the coordinator.
        QCOMPARE(store.persistenceController().container()->persistentStoreCoordinator()->persistentStores().size(), 1);
    }

    void backgroundContextsAreNewAndConfigured()
    {
        ZorimCoreData store;
        store.load({});
        const auto first = store.backgroundContext();
        const auto second = store.backgroundContext();
        QVERIFY(first != second);
        for (const auto& context : {first, second}) {
            QCOMPARE(context->concurrencyType(), ManagedObjectContext::ConcurrencyType::PrivateQueue);
            QCOMPARE(context->mergePolicy(), MergePolicy::MergeByPropertyObjectTrump);
            QVERIFY(context->automaticallyMergesChangesFromParent());
            QCOMPARE(context->transactionAuthor(), QStringLiteral("ZorimCoreData"));
        }
        // What one context saves must be visible to the other, although they are separate objects.
        StoreFixture::insertTodayTodo(first, "milk");
        QCOMPARE(StoreFixture::todayTexts(second), QStringList{"milk"});
    }

    // Only a stored Boolean false turns mirroring off. A missing value leaves it on, and so does
    // the text "off", which is not converted to a Boolean.
    void cloudSyncChoiceDecidesMirroring_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("on") << QVariant(true) << true;
        QTest::newRow("off") << QVariant(false) << false;
        QTest::newRow("not a Boolean") << QVariant(QStringLiteral("off")) << true;
    }
    void cloudSyncChoiceDecidesMirroring()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, mirrored);
        // The "nothing stored" row must leave the key absent, which is not the same as storing an
        // empty value.
        if (stored.isValid())
            storeCloudSync(stored);
        ZorimCoreData store;
        int remoteReports = 0;
        store.setUpdatedRemote([&](const RemoteHistoryResult&) { ++remoteReports; });
        store.load({});
        QCOMPARE(store.persistenceController().enabledCloudKit(), mirrored);
        QCOMPARE(store.cloudHistory() != nullptr, mirrored);
        // With mirroring on, the number of reports at this moment is left open; with it off there
        // must be none.
        if (!mirrored)
            QCOMPARE(remoteReports, 0);
    }

    // No choice is stored at first, which means mirroring is on, so the first load creates a
    // tracker. The choice is then turned off while the store is in use, and reload has to pick it
    // up.
    void reloadFollowsTheChoiceAndKeepsTheLocation()
    {
        ZorimCoreData store;
        store.load({});
        const auto tracker = store.cloudHistory();
        QVERIFY(tracker);
        const auto before = store.persistenceController().container()->persistentStoreDescriptions().first();
        StoreFixture::insertTodayTodo(store.backgroundContext(), "kept");

        storeCloudSync(false);
        QList<ZorimCoreData::LoadReport> reports;
        // Set only after the first load, so that the list holds nothing but the report of the
        // reload.
        store.setLogHandler([&reports](const ZorimCoreData::LoadReport& report) { reports.append(report); });
        store.reload();
        // The store opens on another thread, and is reported once the caller's thread is free.
        QVERIFY(reports.isEmpty());
        // Runs the event loop until the report arrives; without it the caller's thread would never
        // be free to receive one.
        QTRY_COMPARE(reports.size(), 1);
        QVERIFY(std::holds_alternative<QString>(reports.first()));
        QVERIFY(!store.persistenceController().enabledCloudKit());
        // Turning mirroring off neither drops nor replaces the tracker: it must be the same object
        // as before.
        QCOMPARE(store.cloudHistory(), tracker);
        const auto after = store.persistenceController().container()->persistentStoreDescriptions().first();
        QCOMPARE(after.url(), before.url());
        QCOMPARE(after.option(PersistentHistoryTrackingKey), before.option(PersistentHistoryTrackingKey));
        QCOMPARE(StoreFixture::todayTexts(store.backgroundContext()), QStringList{"kept"});
    }

    void settingsOfTheAppReachTheStore()
    {
        // The settings screen writes into the settings framework's suite; the store reads its own.
        QCOMPARE(ZorimCoreDataUserDefaults::appGroupIdentifier(), QStringLiteral("group.com.zorim.planner.beta"));
    }

    void entitiesFetchOnlyTheirOwnObjects()
    {
        ZorimCoreData store;
        store.load({});
        const auto context = store.backgroundContext();
        StoreFixture::insertTodayTodo(context, "dated");
        context->performAndWait([&] {
            auto someday = context->insertNewObject<SomedayTodo>(SomedayTodo::entityName);
            QVERIFY(someday);
            someday->setTodo("undated");
            context->save();
            const auto today = context->fetch<TodayTodo>(TodayTodo::fetchRequest());
            QCOMPARE(today.size(), 1);
            // No id was set above, and inserting must not make one up: it has to read as absent.
            QVERIFY(!context->fetch<SomedayTodo>(SomedayTodo::fetchRequest()).first()->id().has_value());
            // The fetch without a type argument must also return objects of the request's entity
            // alone, so the "dated" to-do does not count.
            QCOMPARE(context->fetch(SomedayTodo::fetchRequest()).size(), 1);
        });
    }

    // A missing model ends the whole process, so it can only be observed from outside. The test
    // starts this same program with ZORIM_TEST_LOAD_MODEL set to "Missing", which sends main()
    // straight to bundleModel().
    void missingModelStopsTheProgram()
    {
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZORIM_TEST_LOAD_MODEL", "Missing");
        child.setProcessEnvironment(environment);
        child.start();
        QVERIFY(child.waitForFinished(30000));
        // Either a crash or a nonzero exit code will do, as an abort and an orderly exit with an
        // error both count as stopping.
        QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
        QVERIFY(child.readAllStandardError().contains("Error initializing mom"));
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
};

int main(int argc, char* argv[])
{
    // With this variable set no test runs, so it belongs in the child's environment only.
    if (qEnvironmentVariableIsSet("ZORIM_TEST_LOAD_MODEL")) {
        QCoreApplication app(argc, argv);
        bundleModel(qEnvironmentVariable("ZORIM_TEST_LOAD_MODEL"));
        // Reached only if bundleModel() returns; the exit code 0 then makes the parent's check
        // fail.
        return 0;
    }
    QCoreApplication app(argc, argv);
    ZorimCoreDataTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "ZorimCoreDataTests.moc"
