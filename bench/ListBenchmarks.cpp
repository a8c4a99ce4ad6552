/*
 * Times two in-memory jobs on lists of to-dos: grouping them by local day, and giving a list model
 * a changed version of what it holds. Each job is registered together with a raw read for
 * comparison, and builds its input before the timed loop.
 */
#include "ListBenchmarks.h"
#include "BenchmarkTodos.h"
#include "RawReadBaseline.h"

#include "Common/Date.h"
#include "Screens/Todo/TodoListModel.h"

#include <QMap>
#include <benchmark/benchmark.h>

namespace ListBenchmarks {

namespace {

using benchmark::State;

// The same list as read again after a while: one in a hundred edited, ten gone, ten new,
// one moved from the top to the middle.
QList<TodoModel> reloaded(QList<TodoModel> todos)
{
    // With 1000 rows this edits those at 0, 100 and so on to 900.
    for (qsizetype at = 0; at < todos.size(); at += 100)
        todos[at].todo += QStringLiteral(" edited");
    // The size is read again after each removal: from 1000 rows, the first three go at 1, 100 and
    // 199.
    for (int gone = 0; gone < 10; ++gone)
        todos.removeAt(todos.size() / 10 * gone + 1);
    for (int fresh = 0; fresh < 10; ++fresh)
        todos.insert(todos.size() / 10 * fresh + 2, BenchmarkTodos::fresh(-1));
    todos.move(0, todos.size() / 2);
    return todos;
}

void dayGrouping(State& state, const QList<TodoModel>& todos)
{
    qsizetype days = 0;
    for (auto _ : state) {
        QMap<QDate, QList<TodoModel>> byDay;
        // Each to-do must have a date, as it is dereferenced unchecked.
        for (const TodoModel& todo : todos)
            byDay[Date::startOfDay(*todo.date).date()].append(todo);
        days = byDay.size();
    }
    state.counters["rows"] = double(todos.size());
    if (days != BenchmarkTodos::dayCount(int(todos.size())))
        state.SkipWithError("the to-dos did not fall on their days");
}

void listReload(State& state, const QList<TodoModel>& todos)
{
    const QList<TodoModel> lists[] = {todos, reloaded(todos)};
    TodoListModel model;
    model.assign(lists[0]);
    qsizetype round = 0;
    // The model starts with list 0 and round is raised first, so passes take lists 1, 0, 1 and so
    // on, never the one already held.
    for (auto _ : state)
        model.assign(lists[++round % 2]);
    state.counters["rows"] = double(model.count());
}

} // namespace

void registerAll(int todayCount, std::function<RawSqliteWorkload&()> raw)
{
    using Work = void (*)(State&, const QList<TodoModel>&);
    const std::pair<const char*, Work> works[] = {{"DayGrouping", dayGrouping}, {"ListReload", listReload}};
    for (const auto& [name, work] : works)
        registerAgainstRawRead(
            name, todayCount,
            [work = work, todayCount](State& state) { work(state, BenchmarkTodos::allToday(todayCount)); }, raw);
}

} // namespace ListBenchmarks
