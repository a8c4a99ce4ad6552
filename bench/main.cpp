#include "CalendarBenchmarks.h"
#include "CloudJoinBenchmarks.h"
#include "DiskCounter.h"
#include "ListBenchmarks.h"
#include "ProviderWorkload.h"
#include "RatioReporter.h"
#include "RawSqliteWorkload.h"
#include "StoreBenchmarks.h"
#include "TimelineBenchmarks.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <iostream>
#include <malloc.h>
#include <map>
#include <memory>

namespace {

constexpr int storeSizes[] = {10000, 100000};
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

// Takes the program's own option out of the arguments Google Benchmark reads: whether the
// disk's syncs cost nothing in this run ("--syncs=free"; "--syncs=durable", the default).
bool takeFreeSyncs(int& argc, char** argv)
{
    bool free = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QLatin1String argument(argv[i]);
        if (argument == QLatin1String("--syncs=free"))
            free = true;
        else if (argument != QLatin1String("--syncs=durable"))
            argv[kept++] = argv[i];
    }
    argc = kept;
    return free;
}

// Whether the benchmarks the command line selects include the timeline's heap.
bool measuresHeap(int argc, char** argv)
{
    const QLatin1String option("--benchmark_filter=");
    for (int i = 1; i < argc; ++i) {
        const QLatin1String argument(argv[i]);
        if (!argument.startsWith(option))
            continue;
        // A filter led by '-' runs what it does not match.
        const QLatin1String filter = argument.sliced(option.size());
        const bool leftOut = filter.startsWith('-');
        return QRegularExpression(filter.sliced(leftOut ? 1 : 0)).match(QLatin1String("TimelineHeap/")).hasMatch()
            != leftOut;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // One heap arena for every thread, so that mallinfo2 counts what the store's and the
    // grouping's threads allocate too; only when the timeline's heap is measured, since the
    // app keeps glibc's arena a thread, which the others, the cloud join above all (its log
    // read on threads of their own), are timed with.
    if (measuresHeap(argc, argv))
        mallopt(M_ARENA_MAX, 1);
    // Every store of the run, the app's and the raw ones, opens on this file system.
    DiskCounter::install(takeFreeSyncs(argc, argv));
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("syncs", DiskCounter::syncsFree() ? "free" : "durable");
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Provider operations resume on this thread's event loop.
    QCoreApplication application(argc, argv);

    std::map<int, std::unique_ptr<ProviderWorkload>> providerStores;
    std::map<int, std::unique_ptr<RawSqliteWorkload>> rawStores;
    for (const int size : storeSizes) {
        StoreBenchmarks::registerAll(size, lazily(providerStores, size), lazily(rawStores, size));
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

    RatioReporter reporter(
        {std::pair("TwoYearSeries", "YearSeries"), std::pair("RepeatTwoYearWrite", "RepeatYearWrite"),
         std::pair("RepeatFourYearWrite", "RepeatYearWrite"), std::pair("SeriesDeleteTwoYear", "SeriesDeleteYear")});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(std::cout);
    benchmark::Shutdown();
    return 0;
}
