#include "MoveLogBenchmarks.h"
#include "BenchmarkTodos.h"
#include "DiskCounter.h"
#include "ProviderWorkload.h"

#include <benchmark/benchmark.h>
#include <string>

namespace MoveLogBenchmarks {

namespace {

using benchmark::State;

// Times each move; per iteration counts the bytes the move adds to the store's own change log
// ("logBytes"), its transactions and the pages written to write-ahead logs meanwhile (as
// StoreBenchmarks counts them). Before and after each move, untimed, everything saved is handed
// to the log, and after it the move is undone. A log written anew in between (as one is once it
// has grown to twice its state) tells nothing of the move's line: the bytes are those of the
// iterations whose log was appended to ("logMeasured" of them).
template<typename Move, typename Undo>
void timeMoves(State& state, ProviderWorkload& store, Move move, Undo undo)
{
    qint64 logBytes = 0;
    qint64 measured = 0;
    qint64 transactions = 0;
    qint64 walPages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ProviderWorkload::ChangeLog before = store.exportedLog();
        const qint64 committed = store.committedTransactions();
        const DiskCounter::Counts diskBefore = DiskCounter::counts();
        state.ResumeTiming();
        move();
        state.PauseTiming();
        walPages += (DiskCounter::counts() - diskBefore).walPages;
        transactions += store.committedTransactions() - committed;
        const ProviderWorkload::ChangeLog after = store.exportedLog();
        if (after.firstLine == before.firstLine && after.bytes >= before.bytes) {
            logBytes += after.bytes - before.bytes;
            ++measured;
        }
        undo();
        state.ResumeTiming();
    }
    if (measured == 0) {
        state.SkipWithError("the log was written anew after every move");
        return;
    }
    const auto perIteration = [&](qint64 count) { return double(count) / double(state.iterations()); };
    state.counters["logBytes"] = double(logBytes) / double(measured);
    state.counters["logMeasured"] = double(measured);
    state.counters["transactions"] = perIteration(transactions);
    state.counters["walPages"] = perIteration(walPages);
}

} // namespace

void registerAll(int somedayCount, std::function<ProviderWorkload&()> store)
{
    const std::string suffix = '/' + std::to_string(somedayCount);
    const TodoModel top = BenchmarkTodos::someday(0);
    benchmark::RegisterBenchmark(("MoveLog/WithinList" + suffix).c_str(),
                                 [store, somedayCount, top](State& state) {
                                     ProviderWorkload& workload = store();
                                     timeMoves(
                                         state, workload, [&] { workload.move(top, somedayCount - 1); },
                                         [&] { workload.move(top, 0); });
                                 })
        ->UseRealTime()
        ->Iterations(6)
        ->Unit(benchmark::kMillisecond);
    TodoModel onDay = top;
    onDay.type = TodoModel::TodoType::today;
    onDay.date = BenchmarkTodos::at(BenchmarkTodos::day(0), QTime(7, 0));
    benchmark::RegisterBenchmark(("MoveLog/SomedayToDay" + suffix).c_str(),
                                 [store, top, onDay](State& state) {
                                     ProviderWorkload& workload = store();
                                     timeMoves(
                                         state, workload, [&] { workload.moveToTop(top, onDay); },
                                         [&] { workload.moveToTop(onDay, top); });
                                 })
        ->UseRealTime()
        ->Iterations(6)
        ->Unit(benchmark::kMillisecond);
}

} // namespace MoveLogBenchmarks
