#include "TimelineUseCase.h"

#include "Data/TodayTodoProvider.h"
#include "Screens/Todo/TodoUseCase.h"

TimelineUseCase::TimelineUseCase()
    : TimelineUseCase(TodayTodoProvider::shared(), TodoUseCase::shared())
{
}

TimelineUseCase::TimelineUseCase(TodayTodoProvider& todayTodoProvider, std::shared_ptr<TodoUseCase> todoUseCase)
    : m_todayTodoProvider(todayTodoProvider)
    , m_todoUseCase(std::move(todoUseCase))
{
}

QCoro::Task<QList<TodoModel>> TimelineUseCase::fetch()
{
    QCoro::Task<QList<TodoModel>> reading = m_todayTodoProvider.readAll();
    co_return co_await std::move(reading);
}

QCoro::Task<> TimelineUseCase::update(TodoModel todo, TodoFields fields)
{
    QCoro::Task<> writing = m_todoUseCase->update(std::move(todo), fields);
    co_await std::move(writing);
}
