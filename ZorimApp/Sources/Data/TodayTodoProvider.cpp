/*
 * Sets the common provider up for dated to-dos and offers reads of everything, sorted or unsorted,
 * or of a span of days.
 */
#include "TodayTodoProvider.h"
#include "TodoDay.h"
#include "TodoFetch.h"

TodayTodoProvider& TodayTodoProvider::shared()
{
    static TodayTodoProvider instance;
    return instance;
}

TodayTodoProvider::TodayTodoProvider()
    : TodoProvider({TodoModel::TodoType::today, QStringLiteral("TodayTodoProvider"), true})
{
}

QCoro::Task<QList<TodoModel>> TodayTodoProvider::readAll()
{
    co_return co_await read(std::nullopt);
}

QCoro::Task<> TodayTodoProvider::readAllUnsorted(std::function<void(QList<TodoModel>)> take)
{
    QCoro::Task<> reading = readUnsorted(std::move(take));
    co_await std::move(reading);
}

QCoro::Task<QList<TodoModel>> TodayTodoProvider::readTodo(QDateTime start, QDateTime end)
{
    // Clock times are dropped, leaving days in this machine's zone: 10 May 15:00 to 12 May 09:00
    // covers 10 and 11 May.
    const QDate first = TodoDay::chosen(start);
    const QDate last = TodoDay::chosen(end);
    // Built outside the co_await expression, where GCC 12 mishandles temporaries.
    auto filter = TodoFetch::dayWindow(first, last);
    co_return co_await this->read(std::move(filter));
}
