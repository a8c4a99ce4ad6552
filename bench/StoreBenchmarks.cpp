#include "StoreBenchmarks.h"
#include "BenchmarkTodos.h"
#include "DiskCounter.h"
#include "ProviderWorkload.h"

#include "Common/Date.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <tuple>

namespace StoreBenchmarks {

namespace {

using benchmark::State;

// Makes every edit differ from the one before, across repeated runs too.
qint64 nextRound()
{
    static qint64 round = 0;
    return ++round;
}

int middleDay(const TodoStoreWorkload& store)
{
    return BenchmarkTodos::dayCount(store.todayCount()) / 2;
}

void expectRows(State& state, qsizetype rows, qsizetype expected)
{
    state.counters["rows"] = double(rows);
    if (rows != expected)
        state.SkipWithError("the read did not give the stored to-dos");
}

// After writes that were undone: the lists hold what they held before.
void expectRestored(State& state, qsizetype rows, qsizetype expected)
{
    if (rows != expected)
        state.SkipWithError("the undo did not give the store back as it was");
}

// Per iteration: the transactions, and the pages written to write-ahead logs, the syncs asked
// for and the pages read from the databases' files and from their logs, by every thread of the
// program (what the store does after a save too).
void countWrites(State& state, qint64 transactions, const DiskCounter::Counts& disk)
{
    const auto perIteration = [&](qint64 count) { return double(count) / double(state.iterations()); };
    state.counters["transactions"] = perIteration(transactions);
    state.counters["walPages"] = perIteration(disk.walPages);
    state.counters["syncs"] = perIteration(disk.syncs);
    state.counters["pagesRead"] = perIteration(disk.pagesRead);
    state.counters["walPagesRead"] = perIteration(disk.walPagesRead);
}

// Times the write and counts the store's transactions per iteration. An undo, untimed and
// not counted, gives the next write the store the first one found.
template<typename Write, typename Undo>
void timeWrites(State& state, TodoStoreWorkload& store, Write write, Undo undo)
{
    qint64 transactions = 0;
    DiskCounter::Counts disk;
    qint64 before = store.committedTransactions();
    DiskCounter::Counts diskBefore = DiskCounter::counts();
    for (auto _ : state) {
        write(nextRound());
        state.PauseTiming();
        disk = disk + (DiskCounter::counts() - diskBefore);
        transactions += store.committedTransactions() - before;
        undo();
        before = store.committedTransactions();
        diskBefore = DiskCounter::counts();
        state.ResumeTiming();
    }
    countWrites(state, transactions, disk);
}

template<typename Write>
void timeWrites(State& state, TodoStoreWorkload& store, Write write)
{
    const qint64 before = store.committedTransactions();
    const DiskCounter::Counts diskBefore = DiskCounter::counts();
    for (auto _ : state)
        write(nextRound());
    countWrites(state, store.committedTransactions() - before, DiskCounter::counts() - diskBefore);
}

void dayRead(State& state, TodoStoreWorkload& store)
{
    const QDate day = BenchmarkTodos::day(middleDay(store));
    qsizetype rows = 0;
    for (auto _ : state)
        rows = store.readDay(day);
    expectRows(state, rows, BenchmarkTodos::todosPerDay);
}

void somedayRead(State& state, TodoStoreWorkload& store)
{
    qsizetype rows = 0;
    for (auto _ : state)
        rows = store.readSomeday();
    expectRows(state, rows, BenchmarkTodos::somedayCount);
}

// Each to-do made is taken out again, so that the benchmarks after it find the store as it was.
void createWithSave(State& state, TodoStoreWorkload& store)
{
    TodoModel created;
    timeWrites(
        state, store,
        [&](qint64) {
            created = BenchmarkTodos::fresh(-1);
            store.create(created);
        },
        [&] { store.deleteSeries({created}); });
}

void updateWithSave(State& state, TodoStoreWorkload& store)
{
    TodoModel edited = BenchmarkTodos::onDay(middleDay(store)).first();
    timeWrites(state, store, [&](qint64 round) {
        edited.todo = QStringLiteral("edit %1").arg(round);
        store.update(edited);
    });
}

// The top to-do of a day goes to its end: every index of the day changes.
void reorder(State& state, TodoStoreWorkload& store)
{
    QList<TodoModel> day = BenchmarkTodos::onDay(middleDay(store) + 1);
    const auto moveTopToEnd = [&] {
        store.moveTopToEnd(day);
        day.move(0, day.size() - 1);
    };
    timeWrites(state, store, [&](qint64) { moveTopToEnd(); });
    // A repeated run starts from the first order again.
    for (qint64 moved = state.iterations(); moved % day.size() != 0; ++moved)
        moveTopToEnd();
}

// The top of the someday list goes to the top of a day: every index of both lists changes.
void somedayToDay(State& state, TodoStoreWorkload& store)
{
    const TodoModel top = BenchmarkTodos::someday(0);
    TodoModel onDay = top;
    onDay.type = TodoModel::TodoType::today;
    onDay.date = BenchmarkTodos::at(BenchmarkTodos::day(middleDay(store) + 2), QTime(7, 0));
    timeWrites(
        state, store, [&](qint64) { store.moveToTop(top, onDay); }, [&] { store.moveToTop(onDay, top); });
    expectRestored(state, store.readSomeday(), BenchmarkTodos::somedayCount);
    expectRestored(state, store.readDay(onDay.date->date()), BenchmarkTodos::todosPerDay);
}

// A new to-do at the top of each of so many days from the first day on, in one transaction.
// With oneHop (the same store as store) the timed write is the store's least work for it.
void everydaySeries(State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop, int days)
{
    QList<TodoModel> series;
    timeWrites(
        state, store,
        [&](qint64 round) {
            state.PauseTiming();
            series.clear();
            for (int day = 0; day < days; ++day) {
                series.append(BenchmarkTodos::fresh(day));
                series.last().todo = QStringLiteral("everyday %1").arg(round);
            }
            state.ResumeTiming();
            if (oneHop)
                oneHop->createSeriesInOneHop(series);
            else
                store.createSeries(series);
        },
        [&] { store.deleteSeries(series); });
    expectRestored(state, store.readDay(BenchmarkTodos::day(0)), BenchmarkTodos::todosPerDay);
}

// A rule on a stored origin: its every-day series written, written again over itself, and
// switched off, each one transaction. With oneHop (the same store as store) the timed write
// is the store's least work for it.
enum class RepeatStep { write, regenerate, switchOff };

TodoModel seriesOrigin()
{
    TodoModel origin = BenchmarkTodos::fresh(0);
    origin.todo = QStringLiteral("repeat origin");
    return origin;
}

void repeatSeries(State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop, int days, RepeatStep step)
{
    const TodoModel origin = seriesOrigin();
    store.create(origin);
    const QDateTime lastDay = Date::addDay(*origin.date, days);
    const RepeatModel everyday(origin.id, RepeatModel::RepeatType::everyday(), origin.date, lastDay);
    const RepeatModel off(origin.id, RepeatModel::RepeatType::none(), origin.date);
    const auto prepare = [&] {
        if (step != RepeatStep::write)
            store.writeRepeat(everyday);
    };
    const auto write = [&](const RepeatModel& rule) {
        if (oneHop)
            oneHop->writeRepeatInOneHop(origin, rule, lastDay);
        else
            store.writeRepeat(rule);
    };
    prepare();
    timeWrites(
        state, store, [&](qint64) { write(step == RepeatStep::switchOff ? off : everyday); },
        [&] {
            store.writeRepeat(off);
            prepare();
        });
    store.deleteRepeatSeries(origin.id);
    expectRestored(state, store.readDay(BenchmarkTodos::day(0)), BenchmarkTodos::todosPerDay);
}

// Every to-do of a stored every-day series, the origin included, deleted in one transaction.
void seriesDelete(State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop, int days)
{
    const TodoModel origin = seriesOrigin();
    const QDateTime lastDay = Date::addDay(*origin.date, days);
    const RepeatModel everyday(origin.id, RepeatModel::RepeatType::everyday(), origin.date, lastDay);
    const auto write = [&] {
        store.create(origin);
        store.writeRepeat(everyday);
    };
    write();
    timeWrites(
        state, store,
        [&](qint64) {
            if (oneHop)
                oneHop->deleteRepeatSeriesInOneHop(origin, lastDay);
            else
                store.deleteRepeatSeries(origin.id);
        },
        write);
    store.deleteRepeatSeries(origin.id);
    expectRestored(state, store.readDay(BenchmarkTodos::day(0)), BenchmarkTodos::todosPerDay);
}

using ThreeWayWork = std::function<void(State&, TodoStoreWorkload& store, ProviderWorkload* oneHop)>;

// Registers a work done three ways: through the app's use cases and in one hop on the provider
// store, and by raw SQLite ("<name>/Provider/<n>", "<name>/OneHop/<n>", "<name>/Raw/<n>").
void registerThreeWays(const std::string& name, int todayCount, const std::function<ProviderWorkload&()>& provider,
                       const WorkloadSource& raw, const ThreeWayWork& work)
{
    const std::pair<const char*, std::function<void(State&)>> ways[] = {
        {"Provider", [provider, work](State& state) { work(state, provider(), nullptr); }},
        {"OneHop",
         [provider, work](State& state) {
             ProviderWorkload& store = provider();
             work(state, store, &store);
         }},
        {"Raw", [raw, work](State& state) { work(state, raw(), nullptr); }},
    };
    for (const auto& [way, run] : ways) {
        const std::string fullName = name + '/' + way + '/' + std::to_string(todayCount);
        benchmark::RegisterBenchmark(fullName.c_str(), run)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

} // namespace

void registerAll(int todayCount, WorkloadSource provider, WorkloadSource raw)
{
    using Work = void (*)(State&, TodoStoreWorkload&);
    const std::pair<const char*, Work> works[] = {
        {"DayRead", dayRead},
        {"SomedayRead", somedayRead},
        {"CreateWithSave", createWithSave},
        {"UpdateWithSave", updateWithSave},
        {"Reorder", reorder},
        {"SomedayToDay", somedayToDay},
    };
    for (const auto& [name, work] : works) {
        for (const auto& [way, source] : {std::pair("Provider", provider), std::pair("Raw", raw)}) {
            const std::string fullName = std::string(name) + '/' + way + '/' + std::to_string(todayCount);
            // Processor time over every thread: the store's own work, without the waits to
            // wake its threads, which make much of the real time on a virtual machine.
            benchmark::RegisterBenchmark(fullName.c_str(),
                                         [work = work, source = source](State& state) { work(state, source()); })
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

void registerHop(int todayCount, std::function<ProviderWorkload&()> provider)
{
    const std::string name = "EmptyHop/Provider/" + std::to_string(todayCount);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [provider](State& state) {
                                     ProviderWorkload& store = provider();
                                     for (auto _ : state)
                                         store.hop();
                                 })
        ->UseRealTime()
        ->MeasureProcessCPUTime()
        ->Unit(benchmark::kMicrosecond);
}

void registerSeries(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw)
{
    const std::pair<const char*, int> lengths[] = {{"YearSeries", 365}, {"TwoYearSeries", 730}};
    for (const auto& [name, days] : lengths) {
        registerThreeWays(name, todayCount, provider, raw,
                          [days = days](State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop) {
                              everydaySeries(state, store, oneHop, days);
                          });
    }
}

void registerRepeat(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw)
{
    const std::tuple<const char*, int, RepeatStep> works[] = {
        {"RepeatYearWrite", 365, RepeatStep::write},         {"RepeatTwoYearWrite", 730, RepeatStep::write},
        {"RepeatFourYearWrite", 1461, RepeatStep::write},    {"RepeatYearRegenerate", 365, RepeatStep::regenerate},
        {"RepeatYearSwitchOff", 365, RepeatStep::switchOff},
    };
    for (const auto& [name, days, step] : works) {
        registerThreeWays(name, todayCount, provider, raw,
                          [days = days, step = step](State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop) {
                              repeatSeries(state, store, oneHop, days, step);
                          });
    }
}

void registerSeriesDelete(int todayCount, std::function<ProviderWorkload&()> provider, WorkloadSource raw)
{
    const std::pair<const char*, int> lengths[] = {{"SeriesDeleteYear", 365}, {"SeriesDeleteTwoYear", 730}};
    for (const auto& [name, days] : lengths) {
        registerThreeWays(name, todayCount, provider, raw,
                          [days = days](State& state, TodoStoreWorkload& store, ProviderWorkload* oneHop) {
                              seriesDelete(state, store, oneHop, days);
                          });
    }
}

} // namespace StoreBenchmarks
