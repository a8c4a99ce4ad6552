#include "StoreBenchmarks.h"
#include "BenchmarkTodos.h"

#include <benchmark/benchmark.h>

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

// Times the write and counts the store's transactions per iteration.
template<typename Write>
void timeWrites(State& state, TodoStoreWorkload& store, Write write)
{
    const qint64 before = store.committedTransactions();
    for (auto _ : state)
        write(nextRound());
    state.counters["transactions"] = double(store.committedTransactions() - before) / double(state.iterations());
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

void createWithSave(State& state, TodoStoreWorkload& store)
{
    timeWrites(state, store, [&](qint64) { store.create(BenchmarkTodos::fresh()); });
}

void updateWithSave(State& state, TodoStoreWorkload& store)
{
    TodoModel edited = BenchmarkTodos::onDay(middleDay(store)).first();
    timeWrites(state, store, [&](qint64 round) {
        edited.todo = QStringLiteral("edit %1").arg(round);
        store.update(edited);
    });
}

// Every to-do of a day moves by one place: twenty updates, saved once at the last.
void reorderBatch(State& state, TodoStoreWorkload& store)
{
    QList<TodoModel> day = BenchmarkTodos::onDay(middleDay(store) + 1);
    timeWrites(state, store, [&](qint64 round) {
        for (qsizetype place = 0; place < day.size(); ++place)
            day[place].index = (place + round) % day.size();
        store.reorder(day);
    });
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
        {"ReorderBatch", reorderBatch},
    };
    for (const auto& [name, work] : works) {
        for (const auto& [way, source] : {std::pair("Provider", provider), std::pair("Raw", raw)}) {
            const std::string fullName = std::string(name) + '/' + way + '/' + std::to_string(todayCount);
            benchmark::RegisterBenchmark(fullName.c_str(), [work = work, source = source](State& state) {
                work(state, source());
            })->UseRealTime()->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace StoreBenchmarks
