#include "CloudJoinBenchmarks.h"
#include "BenchmarkTodos.h"
#include "DiskCounter.h"
#include "PeerChangeLog.h"
#include "ProcessMemory.h"
#include "RawSqlite.h"
#include "RawSqliteWorkload.h"

#include "TodayTodo.h"
#include "ZorimCoreData.h"

#include <FetchRequest.h>
#include <FreedHeap.h>
#include <ManagedObjectContext.h>
#include <PersistentContainer.h>
#include <Predicate.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>

namespace CloudJoinBenchmarks {

namespace {

using benchmark::State;
using Clock = std::chrono::steady_clock;

// One peer log per size, written when first needed and kept to the end of the run.
QString peerLog(int todayCount, int editRounds)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("%1-%2.jsonl").arg(todayCount).arg(editRounds));
    if (!QFile::exists(path))
        PeerChangeLog::write(path, todayCount, editRounds);
    return path;
}

// Reads one to-do by its id, again and again on a thread of its own, through a context of
// its own as a screen's provider does, and keeps the longest read.
class ReadProbe
{
public:
    ReadProbe(std::shared_ptr<Platform::ManagedObjectContext> context, const QUuid& id)
        : m_context(std::move(context))
        , m_id(id)
        , m_thread([this] { run(); })
    {
    }
    ~ReadProbe() { stop(); }

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    double longestMs() const { return m_longest.count() / 1e6; }
    int reads() const { return m_reads; }

private:
    void run()
    {
        Platform::FetchRequest request(TodayTodo::entityName);
        request.setPredicate(Platform::Predicate::equal(QStringLiteral("id"), m_id));
        request.setFetchLimit(1);
        while (!m_stop) {
            const auto start = Clock::now();
            m_context->performAndWait([&] { m_context->fetchValues(request); });
            m_longest = std::max(m_longest, std::chrono::nanoseconds(Clock::now() - start));
            ++m_reads;
            // About as often as a screen reads while the user scrolls and taps.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    const std::shared_ptr<Platform::ManagedObjectContext> m_context;
    const QUuid m_id;
    std::atomic<bool> m_stop = false;
    std::chrono::nanoseconds m_longest{0};
    int m_reads = 0;
    std::thread m_thread;
};

// A new installation of the app's store in a temporary ZORIM_HOME, not loaded yet.
struct Installation
{
    Installation()
    {
        qputenv("ZORIM_HOME", home.path().toUtf8());
        coreData = std::make_unique<ZorimCoreData>();
    }
    ~Installation()
    {
        QCoreApplication::processEvents();
        coreData.reset();
    }

    std::shared_ptr<Platform::PersistentContainer> container() const
    {
        return coreData->persistenceController().container();
    }
    QString storePath() const { return *container()->persistentStoreDescriptions().first().url(); }
    // Where the store's cloud folder lies, given neither a folder nor ZORIM_CLOUD_DIR.
    QString cloudFolder() const
    {
        const auto cloud = container()->persistentStoreDescriptions().first().cloudKitContainerOptions();
        if (!cloud)
            throw std::runtime_error("the store is not mirrored");
        return home.filePath(QStringLiteral("CloudDrive/") + cloud->containerIdentifier);
    }

    // Loads the store and waits for the exchange with the cloud folder its start began, this
    // thread running its event loop meanwhile as the app's GUI thread does (the main-queue
    // context takes the imports), while another thread reads one to-do at a time. Gives the
    // longest of those reads in milliseconds, and their count.
    std::pair<double, int> loadAndSync()
    {
        coreData->load({});
        ReadProbe probe(coreData->backgroundContext(), BenchmarkTodos::today(0).id);
        QEventLoop loop;
        std::thread waiter([&] {
            container()->persistentStoreCoordinator()->syncNow();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        waiter.join();
        probe.stop();
        return {probe.longestMs(), probe.reads()};
    }

    QTemporaryDir home;
    std::unique_ptr<ZorimCoreData> coreData;
};

// An installation with the peer's log in its cloud folder.
struct JoiningInstallation : Installation
{
    explicit JoiningInstallation(const QString& peerLog)
    {
        const QString folder = cloudFolder();
        if (!QDir().mkpath(folder)
            || !QFile::copy(peerLog, QDir(folder).filePath(PeerChangeLog::origin() + QStringLiteral(".jsonl"))))
            throw std::runtime_error("cannot put the peer's log in the cloud folder");
    }
};

// Copies a closed store's file and its write-ahead log, as a data folder is copied.
void copyStore(const QString& from, const QString& to)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        if (QFile::exists(from + suffix) && !QFile::copy(from + suffix, to + suffix))
            throw std::runtime_error("cannot copy the store");
    }
}

// The store of an installation that joined the peer's log, closed and copied, made when
// first needed and kept to the end of the run.
QString joinedStore(int todayCount, int editRounds)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("%1-%2.sqlite").arg(todayCount).arg(editRounds));
    if (QFile::exists(path))
        return path;
    JoiningInstallation installation(peerLog(todayCount, editRounds));
    installation.loadAndSync();
    const QString store = installation.storePath();
    installation.coreData.reset();
    copyStore(store, path);
    return path;
}

void join(State& state, int todayCount, int editRounds)
{
    const QString log = peerLog(todayCount, editRounds);
    for (auto _ : state) {
        state.PauseTiming();
        auto installation = std::make_unique<JoiningInstallation>(log);
        // What an earlier join or benchmark freed stays resident in the heap, and the join
        // would reuse it without the resident size growing; handed back first, the join's
        // own memory shows.
        Platform::FreedHeap::release();
        const double residentBefore = double(processStatusBytes("VmRSS"));
        if (!resetPeakResidentSize())
            throw std::runtime_error("cannot reset the peak resident size");
        const DiskCounter::Counts diskBefore = DiskCounter::counts();
        state.ResumeTiming();

        const auto [longestRead, reads] = installation->loadAndSync();

        state.PauseTiming();
        const DiskCounter::Counts disk = DiskCounter::counts() - diskBefore;
        state.counters["walPages"] = double(disk.walPages);
        state.counters["pagesRead"] = double(disk.pagesRead);
        state.counters["walPagesRead"] = double(disk.walPagesRead);
        const double peak = double(processStatusBytes("VmHWM")) - residentBefore;
        {
            RawConnection reader(installation->storePath(), SQLITE_OPEN_READONLY);
            const qint64 rows =
                reader.number("SELECT (SELECT COUNT(*) FROM TodayTodo) + (SELECT COUNT(*) FROM SomedayTodo)");
            const qint64 edited =
                reader.number("SELECT COUNT(*) FROM TodayTodo WHERE completed OR todo LIKE '%(edit%'");
            const double storeBytes =
                double(reader.number("PRAGMA page_count")) * double(reader.number("PRAGMA page_size"));
            state.counters["longestReadMs"] = longestRead;
            state.counters["reads"] = reads;
            state.counters["peakMB"] = peak / 1e6;
            state.counters["storeMB"] = storeBytes / 1e6;
            state.counters["memoryRatio"] = peak / storeBytes;
            if (rows != todayCount + BenchmarkTodos::somedayCount || edited != 0)
                state.SkipWithError("the join did not give the peer's rows");
        }
        installation.reset();
        state.ResumeTiming();
    }
}

// A copy of the joined store opened as another installation's: it takes an identity of its
// own and, at its first exchange, writes all it holds into a log of its own.
void writeAnew(State& state, int todayCount, int editRounds)
{
    const QString joined = joinedStore(todayCount, editRounds);
    for (auto _ : state) {
        state.PauseTiming();
        auto installation = std::make_unique<Installation>();
        const QString store = installation->storePath();
        QDir().mkpath(QFileInfo(store).path());
        copyStore(joined, store);
        state.ResumeTiming();

        const auto [longestRead, reads] = installation->loadAndSync();

        state.PauseTiming();
        state.counters["longestReadMs"] = longestRead;
        state.counters["reads"] = reads;
        const QFileInfoList logs =
            QDir(installation->cloudFolder()).entryInfoList({QStringLiteral("*.jsonl")}, QDir::Files);
        if (logs.size() != 1 || logs.first().size() < qint64(todayCount) * 100)
            state.SkipWithError("the copy did not write its log anew");
        installation.reset();
        state.ResumeTiming();
    }
}

// Checks the rows of a raw store made and closes it, both untimed.
void checkAndClose(State& state, std::unique_ptr<RawSqliteWorkload>& store, int todayCount)
{
    if (store->readAllToday() != todayCount || store->readSomeday() != BenchmarkTodos::somedayCount)
        state.SkipWithError("the raw store does not hold the rows");
    store.reset();
}

// The same work by hand: the log read and parsed, its changes laid over each other, and the
// resulting rows inserted into a new file in one transaction.
void rawJoin(State& state, int todayCount, int editRounds)
{
    const QString log = peerLog(todayCount, editRounds);
    for (auto _ : state) {
        const PeerChangeLog::Todos todos = PeerChangeLog::read(log);
        auto store = std::make_unique<RawSqliteWorkload>(todos.today, todos.someday);
        state.PauseTiming();
        checkAndClose(state, store, todayCount);
        state.ResumeTiming();
    }
}

// The floor: only the insert of the resulting rows, made beforehand.
void rawInsert(State& state, int todayCount)
{
    const QList<TodoModel> today = BenchmarkTodos::allToday(todayCount);
    const QList<TodoModel> someday = BenchmarkTodos::allSomeday();
    for (auto _ : state) {
        auto store = std::make_unique<RawSqliteWorkload>(today, someday);
        state.PauseTiming();
        checkAndClose(state, store, todayCount);
        state.ResumeTiming();
    }
}

} // namespace

void registerAll(int todayCount, int editRounds)
{
    const std::string size = std::to_string(todayCount);
    const std::pair<std::string, std::function<void(State&)>> ways[] = {
        {"App", [=](State& state) { join(state, todayCount, editRounds); }},
        {"Raw", [=](State& state) { rawJoin(state, todayCount, editRounds); }},
        {"RawInsert", [=](State& state) { rawInsert(state, todayCount); }},
    };
    for (const auto& [way, run] : ways) {
        benchmark::RegisterBenchmark(("CloudJoin/" + way + '/' + size).c_str(), run)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("CloudLogAnew/App/" + size).c_str(),
                                 [=](State& state) { writeAnew(state, todayCount, editRounds); })
        ->Iterations(1)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace CloudJoinBenchmarks
