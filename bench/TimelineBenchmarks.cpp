#include "TimelineBenchmarks.h"
#include "BenchmarkTodos.h"
#include "RawReadBaseline.h"

#include "Data/UuidText.h"
#include "Screens/Timeline/TimelineUseCase.h"
#include "Screens/Timeline/TimelineViewModel.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <qcoro/qcorotask.h>

namespace TimelineBenchmarks {

namespace {

using benchmark::State;

std::shared_ptr<TimelineUseCase> useCaseOver(ProviderWorkload& store)
{
    // The workload owns the ordering; the pointer only lends it.
    const std::shared_ptr<TodoUseCase> ordering(std::shared_ptr<void>(), &store.todoUseCase());
    return std::make_shared<TimelineUseCase>(store.todayProvider(), ordering);
}

// Runs start and then the event loop until the view model has applied a load.
template<typename Start>
void awaitLoad(TimelineViewModel& viewModel, Start start)
{
    QEventLoop loop;
    const auto connection = QObject::connect(&viewModel, &TimelineViewModel::loaded, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    QObject::disconnect(connection);
}

// The store's own changes made before the run (filling it) would each start a load.
void settle()
{
    QCoreApplication::processEvents();
}

// Processor time of every thread of the process so far, in milliseconds.
double processorTime()
{
    struct rusage usage
    {
    };
    getrusage(RUSAGE_SELF, &usage);
    const auto milliseconds = [](const timeval& time) {
        return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

void load(State& state, ProviderWorkload& store)
{
    const auto useCase = useCaseOver(store);
    settle();
    double loading = 0;
    for (auto _ : state) {
        const double started = processorTime();
        auto viewModel = std::make_unique<TimelineViewModel>(useCase);
        awaitLoad(*viewModel, [&viewModel] { viewModel->fetch(); });
        state.PauseTiming();
        loading += processorTime() - started;
        if (viewModel->list()->count() == 0)
            state.SkipWithError("nothing was loaded");
        // A closed timeline's rows are freed on the pool, away from the next load.
        viewModel.reset();
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
    // Every thread's share of the load: the wall-clock time also counts the waits for a turn.
    state.counters["allThreadsMs"] = benchmark::Counter(loading, benchmark::Counter::kAvgIterations);
}

void reload(State& state, ProviderWorkload& store)
{
    settle();
    TimelineViewModel viewModel(useCaseOver(store));
    awaitLoad(viewModel, [&viewModel] { viewModel.fetch(); });
    const QString todoId = uuidText(BenchmarkTodos::today(store.todayCount() / 2).id);
    for (auto _ : state)
        awaitLoad(viewModel, [&] { viewModel.completeTodo(todoId); });
    state.counters["rows"] = double(viewModel.list()->count());
}

// Bytes the heap hands out now, in every thread (main() keeps one arena), once the rows of
// timelines gone are freed.
double heapInUse()
{
    QThreadPool::globalInstance()->waitForDone();
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// What the timeline's state holds after a load, against the list the provider's read gives.
void heap(State& state, ProviderWorkload& store)
{
    const auto useCase = useCaseOver(store);
    settle();
    double readList = 0;
    double timeline = 0;
    for (auto _ : state) {
        {
            const double before = heapInUse();
            QCoro::Task<QList<TodoModel>> reading = store.todayProvider().readAll();
            const QList<TodoModel> todos = QCoro::waitFor(reading);
            readList = heapInUse() - before;
        }
        const double before = heapInUse();
        auto viewModel = std::make_unique<TimelineViewModel>(useCase);
        awaitLoad(*viewModel, [&viewModel] { viewModel->fetch(); });
        timeline = heapInUse() - before;
    }
    state.counters["readListMB"] = readList / 1e6;
    state.counters["timelineMB"] = timeline / 1e6;
    state.counters["ratio"] = timeline / readList;
}

} // namespace

void registerAll(int todayCount, std::function<ProviderWorkload&()> provider, std::function<RawSqliteWorkload&()> raw)
{
    using Work = void (*)(State&, ProviderWorkload&);
    const std::pair<const char*, Work> works[] = {{"TimelineLoad", load}, {"TimelineReload", reload}};
    for (const auto& [name, work] : works)
        registerAgainstRawRead(
            name, todayCount, [work = work, provider](State& state) { work(state, provider()); }, raw);
}

void registerHeap(int todayCount, std::function<ProviderWorkload&()> provider)
{
    benchmark::RegisterBenchmark(("TimelineHeap/" + std::to_string(todayCount)).c_str(),
                                 [provider](State& state) { heap(state, provider()); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

} // namespace TimelineBenchmarks
