/*
 * Checks which transactions a history tracker reports, when it keeps its token file and how it
 * ends when released. Each test gets a new temporary home with a loaded store; saveAs writes
 * transactions under a chosen author, and postRemoteChange sends the notification that starts a
 * run. A tracker must be started on the container before the post, and it hands its results to a
 * handler that collects them. Runs go on beside the test's thread, so waitForPendingRuns comes
 * before the batches are read.
 */
#include "BundleModel.h"
#include "CoreDataCloudHistory.h"
#include "HeldHistoryRun.h"
#include "NotificationCenter.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "StoreFixture.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Platform;

namespace {

// Given to every tracker here as its own author, so that transactions saved under it are left out
// of the batches.
const QString ownAuthor = QStringLiteral("ZorimCoreData");

// What a tracker reported, in order: the batches' authors, or "failure".
struct Reports
{
    // Held for the writes, which come from a run's thread. The tests read without it, either
    // before a run was started or after waitForPendingRuns.
    QMutex mutex;
    QList<QStringList> batches;
    int failures = 0;

    UpdatedRemote handler()
    {
        // Captures this, so a Reports has to outlive its tracker; the tests declare it first for
        // that reason.
        return [this](const RemoteHistoryResult& result) {
            QMutexLocker lock(&mutex);
            if (const auto* history = std::get_if<RemoteHistory>(&result)) {
                QStringList authors;
                for (const auto& transaction : history->transactions)
                    authors.append(transaction.author);
                // A batch is added even when it names nobody, so the number of batches is the
                // number of successful reports.
                batches.append(authors);
            } else {
                ++failures;
            }
        };
    }
};

} // namespace

class CoreDataCloudHistoryTests : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_controller =
            std::make_unique<PersistenceController>("Zorim", m_home->path(), false, true, bundleModel("Zorim"));
        m_controller->configure();
        m_controller->container()->loadPersistentStores([](const PersistentStoreDescription&, const auto&) {});
    }
    void cleanup()
    {
        // The controller goes before the home, whose folder it was given for its store.
        m_controller.reset();
        m_home.reset();
    }

    void freshInstallationMakesTheTokenFolderOnly()
    {
        Reports reports;
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        QVERIFY(QFileInfo(QDir(m_home->path()).filePath("ZorimCoreDataTokens")).isDir());
        // No token file is the normal state of a first start: it gives no token and no failure.
        QVERIFY(!QFile::exists(tokenPath()));
        QCOMPARE(tracker->lastHistoryToken(), std::nullopt);
        QCOMPARE(reports.failures, 0);
    }

    void reportsOnlyOtherAuthorsAndKeepsTheToken()
    {
        // Both saves come before the tracker exists, so the run has to find them in the store's
        // history.
        saveAs(ownAuthor, "mine");
        saveAs("NSCloudKitMirroringDelegate.import", "theirs");

        Reports reports;
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        tracker->startStoreRemoteChangeNotification(m_controller->container());
        postRemoteChange();
        tracker->waitForPendingRuns();
        QCOMPARE(reports.batches, (QList<QStringList>{{"NSCloudKitMirroringDelegate.import"}}));
        QVERIFY(QFile::exists(tokenPath()));

        // The next run starts after the saved token; a new tracker resumes from the file.
        const auto resumed = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        // Only the first tracker was started on the container, so the next post gives one more
        // batch although both share the handler.
        QCOMPARE(resumed->lastHistoryToken(), tracker->lastHistoryToken());
        saveAs("Other", "later");
        postRemoteChange();
        tracker->waitForPendingRuns();
        // Had the run begun from the start of the history again, the import's author would stand
        // in this batch too.
        QCOMPARE(reports.batches.last(), QStringList{"Other"});
    }

    void ownTransactionsOnlyGiveAnEmptyBatchAndNoToken()
    {
        saveAs(ownAuthor, "mine");
        Reports reports;
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        tracker->startStoreRemoteChangeNotification(m_controller->container());
        postRemoteChange();
        postRemoteChange();
        tracker->waitForPendingRuns();
        // Two posts give two runs, and each reports an empty batch once the own transaction is
        // left out.
        QCOMPARE(reports.batches, (QList<QStringList>{{}, {}}));
        QVERIFY(!QFile::exists(tokenPath()));
    }

    void damagedTokenIsReportedAndHistoryStartsOver()
    {
        QDir().mkpath(QFileInfo(tokenPath()).path());
        QFile file(tokenPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a token");
        file.close();
        saveAs("Other", "theirs");

        Reports reports;
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        // The damaged token is reported by create itself, before any run, so nothing has to be
        // waited for.
        QCOMPARE(reports.failures, 1);
        QCOMPARE(tracker->lastHistoryToken(), std::nullopt);
        tracker->startStoreRemoteChangeNotification(m_controller->container());
        postRemoteChange();
        tracker->waitForPendingRuns();
        QCOMPARE(reports.batches, (QList<QStringList>{{"Other"}}));
        // The run has replaced the damaged bytes with a token that can be read back.
        QVERIFY(PersistentHistoryToken::fromBytes(readToken()).has_value());
    }

    void trackerWithoutFolderUsesTheDefaultStoreFolder()
    {
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, std::nullopt);
        QCOMPARE(tracker->storeURL(), PersistentContainer::defaultDirectoryURL());
        QCOMPARE(tracker->tokenDirectoryName(), QStringLiteral("ZorimCoreDataTokens"));
    }

    void releasedContainerMakesRunsDoNothing()
    {
        saveAs("Other", "theirs");
        Reports reports;
        const auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), reports.handler());
        tracker->startStoreRemoteChangeNotification(m_controller->container());
        // Taken while the container can still be asked. After the reset it serves only as the
        // sender's address in the notification and must not be dereferenced.
        const void* coordinator = m_controller->container()->persistentStoreCoordinator().get();
        m_controller.reset();
        NotificationCenter::defaultCenter().post({PersistentStoreRemoteChangeNotification, coordinator, {}});
        tracker->waitForPendingRuns();
        // A tracker that kept the container alive would have found the transaction by "Other" and
        // reported it.
        QVERIFY(reports.batches.isEmpty());
    }

    void releaseWithARunInFlight_data()
    {
        QTest::addColumn<int>("posts");
        QTest::newRow("one run") << 1;
        QTest::newRow("runs queued behind it") << 3;
    }
    void releaseWithARunInFlight()
    {
        QFETCH(int, posts);
        saveAs("Other", "theirs");
        HeldHistoryRun run;
        auto tracker = CoreDataCloudHistory::create(ownAuthor, m_home->path(), run.handler());
        run.tracker = tracker;
        tracker->startStoreRemoteChangeNotification(m_controller->container());
        for (int i = 0; i < posts; ++i)
            postRemoteChange();
        // Waits until the first run is inside its report, so that the release surely falls in the
        // middle of a run.
        run.entered.acquire();

        tracker.reset();
        // Both values are read before ownerLetGo is set: after that, a run left behind could still
        // finish and hide that the release had not waited for it.
        QThread* const endedOnRelease = run.endedOn;
        const bool tokenSavedOnRelease = QFile::exists(tokenPath());
        run.ownerLetGo = true;
        // Should the release not have waited, this lets the run end before the local it uses is
        // destroyed.
        QTRY_VERIFY(run.endedOn != nullptr);

        // The owner's release ended the tracker, once its run was over; the queued runs went with it.
        QCOMPARE(endedOnRelease, QThread::currentThread());
        QVERIFY(tokenSavedOnRelease);
        // With three posts the two queued runs must not report, so the count is 1 in both rows.
        QCOMPARE(run.reports.load(), 1);
    }

private:
    QString tokenPath() const { return QDir(m_home->path()).filePath("ZorimCoreDataTokens/token.data"); }

    QByteArray readToken() const
    {
        QFile file(tokenPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A new context for each save keeps one save's author from carrying over to the next.
    void saveAs(const QString& author, const QString& text)
    {
        const auto context = m_controller->container()->newBackgroundContext();
        context->setTransactionAuthor(author);
        StoreFixture::insertTodayTodo(context, text);
    }

    void postRemoteChange()
    {
        NotificationCenter::defaultCenter().post({PersistentStoreRemoteChangeNotification,
                                                  m_controller->container()->persistentStoreCoordinator().get(),
                                                  {}});
    }

    std::unique_ptr<TemporaryHome> m_home;
    // Declared after m_home, so it is destroyed first even where cleanup has not run.
    std::unique_ptr<PersistenceController> m_controller;
};

QTEST_GUILESS_MAIN(CoreDataCloudHistoryTests)
#include "CoreDataCloudHistoryTests.moc"
