/*
 * Times a month swipe through the calendar's view model and, for comparison, the window reads
 * alone through its use case. A swipe asks for a neighbouring month, runs the event loop until the
 * view model signals new to-dos, then works out what the cells would draw. Both benchmarks get
 * their store from the provider callback when they run, not when they are registered.
 */
#include "CalendarBenchmarks.h"
#include "Finish.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Screens/Calendar/CalendarUseCase.h"
#include "Screens/Calendar/CalendarViewModel.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace CalendarBenchmarks {

namespace {

using benchmark::State;
using Type = CalendarViewModel::DateGenerateType;

// Mid-July 2020: its window and the next month's lie within the first stored days of every store.
const QDateTime shownMonth = Date::startOfDay(QDate(2020, 7, 15)).addSecs(10 * 3600);

// The use case holds only a reference to store, so store must outlive it and any view model built
// on it.
std::shared_ptr<CalendarUseCase> useCaseOver(ProviderWorkload& store)
{
    return std::make_shared<CalendarUseCase>(
        [&store](QDateTime start, QDateTime end) { return store.todoUseCase().todayTodos(start, end); });
}

// Runs start and then the event loop until the view model has taken a read.
template<typename Start>
void awaitRead(CalendarViewModel& viewModel, Start start)
{
    bool read = false;
    // Connected before start runs, so that a signal sent during that call is not missed.
    const auto connection =
        QObject::connect(&viewModel, &CalendarViewModel::currentMonthTodoChanged, [&read] { read = true; });
    start();
    // Sleeps until events arrive instead of spinning. start must lead to the signal, or this loop
    // does not end.
    while (!read)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The slot refers to the local flag, so it must not outlast this call.
    QObject::disconnect(connection);
}

// What every cell of the three pages draws: its day's summary and its tint.
int markCells(const CalendarViewModel& viewModel)
{
    int marked = 0;
    for (const CalendarMonthModel& page : viewModel.monthModels()) {
        for (const CalendarWeekModel& week : page.weekModels()) {
            for (const CalendarDayModel& day : week.dayModels()) {
                const CalendarDaySummary summary = viewModel.daySummaries().of(day.asDate());
                const auto tint = CalendarViewModel::dayTint(summary, day.asDate(), viewModel.selectedDate(), true);
                // Adds both results to the total, so that neither the summary nor the tint is left
                // out of the work.
                marked += summary.todoCount + (tint == CalendarViewModel::DayTint::Day ? 0 : 1);
            }
        }
    }
    return marked;
}

void swipe(State& state, ProviderWorkload& store)
{
    // Pinned before the view model exists, so that it opens on the shown month instead of today's.
    Clock::pin(shownMonth);
    // The store's own changes made before the run (filling it) would each start a read.
    QCoreApplication::processEvents();
    CalendarViewModel viewModel(useCaseOver(store));
    // The first read happens outside the timed loop, which then measures swipes only.
    awaitRead(viewModel, [&viewModel] { viewModel.update(Type::monthly); });
    bool forward = true;
    for (auto _ : state) {
        const QList<CalendarMonthModel>& pages = viewModel.monthModels();
        // Copied out before the fetch, which rebuilds the list that pages refers to. From July the
        // last page leads to August, whose first page leads back to July.
        const qint64 target = forward ? pages.last().index() : pages.first().index();
        awaitRead(viewModel, [&viewModel, target] { viewModel.fetchDate(target, Type::monthly); });
        benchmark::DoNotOptimize(markCells(viewModel));
        forward = !forward;
    }
    state.counters["todos"] = double(viewModel.currentMonthTodo().size());
    // Timings over an empty window would say nothing about reading to-dos, so the run is reported
    // as failed.
    if (viewModel.currentMonthTodo().isEmpty())
        state.SkipWithError("the window held no to-dos");
    Clock::unpin();
}

void windowRead(State& state, ProviderWorkload& store)
{
    const auto useCase = useCaseOver(store);
    // August comes first because swipe starts on July and moves forward, so both benchmarks read
    // the months in the same order.
    const QDateTime months[] = {Date::addMonth(shownMonth, 1), shownMonth};
    qsizetype todos = 0;
    int turn = 0;
    for (auto _ : state) {
        // Keeps the size of the latest window only: the counter shows August after an odd number
        // of rounds and July after an even one.
        todos = finish(useCase->fetchTodo(months[turn])).size();
        turn = 1 - turn;
    }
    state.counters["todos"] = double(todos);
}

} // namespace

// Each lambda keeps its own copy of provider, as benchmarks run after this returns. Real time is
// measured because CPU time would leave out the waits in the event loop.
void registerAll(int todayCount, std::function<ProviderWorkload&()> provider)
{
    const std::string size = std::to_string(todayCount);
    benchmark::RegisterBenchmark(("CalendarSwipe/App/" + size).c_str(),
                                 [provider](State& state) { swipe(state, provider()); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("CalendarSwipe/WindowRead/" + size).c_str(),
                                 [provider](State& state) { windowRead(state, provider()); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace CalendarBenchmarks
