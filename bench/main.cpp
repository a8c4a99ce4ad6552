#include "BenchmarkTodos.h"
#include "CalendarBenchmarks.h"
#include "CloudJoinBenchmarks.h"
#include "DiskCounter.h"
#include "ListBenchmarks.h"
#include "MoveLogBenchmarks.h"
#include "ProviderWorkload.h"
#include "RatioReporter.h"
#include "RawSqliteWorkload.h"
#include "StoreBenchmarks.h"
#include "TimelineBenchmarks.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

constexpr int storeSizes[] = {10000, 100000};
// The someday lists of the stores a move's log is measured on, each with one day of to-dos.
constexpr int moveLogListSizes[] = {1000, 100000};
constexpr int listSize = 100000;
// A peer's log of each store's today to-dos, each edited ten times.
constexpr int joinedEditRounds = 10;

// Each store is built once per run, when a benchmark first needs it, and lives to the end.
template<typename Workload>
std::function<Workload&()> lazily(std::map<int, std::unique_ptr<Workload>>& made, int todayCount)
{
    return [&made, todayCount]() -> Workload& {
        auto& workload = made[todayCount];
        if (!workload)
            workload = std::make_unique<Workload>(todayCount);
        return *workload;
    };
}

// The program's own options, taken out of the arguments Google Benchmark reads: whether the
// disk's syncs cost nothing in this run ("--syncs=free"; "--syncs=durable", the default), and
// whether it measures the timeline's heap ("--heap"), which is measured in a run of its own.
struct Options
{
    bool freeSyncs = false;
    bool heap = false;
};

Options takeOptions(int& argc, char** argv)
{
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QLatin1String argument(argv[i]);
        if (argument == QLatin1String("--syncs=free"))
            options.freeSyncs = true;
        else if (argument == QLatin1String("--heap"))
            options.heap = true;
        else if (argument != QLatin1String("--syncs=durable"))
            argv[kept++] = argv[i];
    }
    argc = kept;
    return options;
}

// Every benchmark but the timeline's heap.
void registerAll(std::map<int, std::unique_ptr<ProviderWorkload>>& providerStores,
                 std::map<int, std::unique_ptr<RawSqliteWorkload>>& rawStores,
                 std::map<int, std::unique_ptr<ProviderWorkload>>& moveLogStores)
{
    for (const int size : storeSizes) {
        StoreBenchmarks::registerAll(size, lazily(providerStores, size), lazily(rawStores, size));
        StoreBenchmarks::registerHop(size, lazily(providerStores, size));
        StoreBenchmarks::registerSeries(size, lazily(providerStores, size), lazily(rawStores, size));
        StoreBenchmarks::registerRepeat(size, lazily(providerStores, size), lazily(rawStores, size));
        StoreBenchmarks::registerSeriesDelete(size, lazily(providerStores, size), lazily(rawStores, size));
    }
    ListBenchmarks::registerAll(listSize, lazily(rawStores, listSize));
    for (const int size : storeSizes)
        TimelineBenchmarks::registerAll(size, lazily(providerStores, size), lazily(rawStores, size));
    for (const int size : storeSizes)
        CalendarBenchmarks::registerAll(size, lazily(providerStores, size));
    for (const int size : storeSizes)
        CloudJoinBenchmarks::registerAll(size, joinedEditRounds);
    for (const int size : moveLogListSizes) {
        MoveLogBenchmarks::registerAll(size, [&moveLogStores, size]() -> ProviderWorkload& {
            auto& workload = moveLogStores[size];
            if (!workload)
                workload = std::make_unique<ProviderWorkload>(BenchmarkTodos::todosPerDay, size);
            return *workload;
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = takeOptions(argc, argv);
    // The heap's run keeps one heap arena for every thread, so that mallinfo2 counts what the
    // store's and the grouping's threads allocate too. Every other run keeps glibc's arena a
    // thread, as the app does: under one arena the threads wait for each other's allocations
    // (the cloud join, its log read on threads of their own, took four times as long).
    if (options.heap)
        mallopt(M_ARENA_MAX, 1);
    // Every store of the run, the app's and the raw ones, opens on this file system.
    DiskCounter::install(options.freeSyncs);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("syncs", DiskCounter::syncsFree() ? "free" : "durable");
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Provider operations resume on this thread's event loop.
    QCoreApplication application(argc, argv);

    std::map<int, std::unique_ptr<ProviderWorkload>> providerStores;
    std::map<int, std::unique_ptr<RawSqliteWorkload>> rawStores;
    std::map<int, std::unique_ptr<ProviderWorkload>> moveLogStores;
    if (options.heap) {
        for (const int size : storeSizes)
            TimelineBenchmarks::registerHeap(size, lazily(providerStores, size));
    } else {
        registerAll(providerStores, rawStores, moveLogStores);
    }

    RatioReporter reporter(
        {std::pair("TwoYearSeries", "YearSeries"), std::pair("RepeatTwoYearWrite", "RepeatYearWrite"),
         std::pair("RepeatFourYearWrite", "RepeatYearWrite"), std::pair("SeriesDeleteTwoYear", "SeriesDeleteYear")});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(std::cout);
    benchmark::Shutdown();
    return 0;
}
