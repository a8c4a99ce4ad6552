/*
 * Reads the to-dos around a date through a replaceable reader, by default the shared to-do use
 * case, which is looked up at each read.
 */
#include "CalendarUseCase.h"

#include "Common/Date.h"
#include "Data/AppError.h"
#include "Data/TodoUseCase.h"

CalendarUseCase::CalendarUseCase()
    : CalendarUseCase([](QDateTime start, QDateTime end) { return TodoUseCase::shared()->todayTodos(start, end); })
{
}

CalendarUseCase::CalendarUseCase(Reader reader)
    : m_reader(std::move(reader))
{
}

std::pair<QDateTime, QDateTime> CalendarUseCase::window(const QDateTime& date)
{
    const QDateTime month = Date::startOfMonth(date);
    // Covers the month before, the month itself and the one after: 15 March gives 1 February and 1
    // May.
    return {Date::startOfMonth(Date::addMonth(month, -1)), Date::startOfMonth(Date::addMonth(month, 2))};
}

QCoro::Task<QList<TodoModel>> CalendarUseCase::fetchTodo(QDateTime date) const
{
    const std::pair<QDateTime, QDateTime> range = window(date);
    QCoro::Task<QList<TodoModel>> read = AppError::passedOn(m_reader(range.first, range.second));
    co_return co_await std::move(read);
}
