#include "TimelineUseCase.h"

#include "Data/TodayTodoProvider.h"
#include "Common/Date.h"
#include "Data/AppError.h"
#include "Data/TodoUseCase.h"

#include <algorithm>

TimelineUseCase::TimelineUseCase()
    : TimelineUseCase(TodayTodoProvider::shared(), TodoUseCase::shared())
{
}

TimelineUseCase::TimelineUseCase(TodayTodoProvider& todayTodoProvider, std::shared_ptr<TodoUseCase> todoUseCase)
    : m_todayTodoProvider(todayTodoProvider)
    , m_todoUseCase(std::move(todoUseCase))
{
}

QCoro::Task<TimelineDays> TimelineUseCase::fetch()
{
    // Grouped where the read ends, so that the rows come back in one hop.
    auto days = std::make_shared<TimelineDays>();
    auto group = [days](QList<TodoModel> todos) { *days = TimelineDays::group(std::move(todos)); };
    QCoro::Task<> reading = AppError::passedOn(m_todayTodoProvider.readAllUnsorted(std::move(group)));
    co_await std::move(reading);
    co_return std::move(*days);
}

QCoro::Task<QList<TodoModel>> TimelineUseCase::fetchDays(QList<QDate> days)
{
    std::sort(days.begin(), days.end());
    QList<TodoModel> todos;
    for (qsizetype first = 0; first < days.size();) {
        qsizetype last = first;
        while (last + 1 < days.size() && days.at(last + 1) == days.at(last).addDays(1))
            ++last;
        const QDateTime start = Date::startOfDay(days.at(first));
        const QDateTime end = Date::startOfDay(days.at(last).addDays(1));
        QCoro::Task<QList<TodoModel>> reading = AppError::passedOn(m_todayTodoProvider.readTodo(start, end));
        todos.append(co_await std::move(reading));
        first = last + 1;
    }
    co_return todos;
}

QCoro::Task<> TimelineUseCase::update(TodoModel todo, TodoFields fields)
{
    // A to-do completed here keeps its place in its day: the completed-to-last setting
    // belongs to the day's list.
    auto work = [todo = std::move(todo), fields](TodoBatch& batch) { TodoUseCase::update(batch, todo, fields, false); };
    QCoro::Task<> writing = AppError::passedOn(m_todoUseCase->perform(std::move(work)));
    co_await std::move(writing);
}
