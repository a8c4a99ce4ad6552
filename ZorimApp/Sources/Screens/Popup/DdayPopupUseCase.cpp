/*
 * Rewrites the D-day among a to-do's options and stores that field alone. Both writes build on
 * removedDday(): deleteDday() stores its result as it is, while update() goes through
 * updatedTodoModel(), which appends the new D-day to it.
 */
#include "DdayPopupUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Data/TodoFields.h"
#include "Data/TodoUseCase.h"

DdayPopupUseCase::DdayPopupUseCase(std::shared_ptr<TodoUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<> DdayPopupUseCase::update(TodoModel todoModel, QDateTime dDayDate) const
{
    const TodoModel updated = updatedTodoModel(std::move(todoModel), dDayDate);
    co_await m_useCase->update(updated, TodoField::options);
}

QCoro::Task<> DdayPopupUseCase::deleteDday(TodoModel todoModel) const
{
    const TodoModel updated = removedDday(std::move(todoModel));
    co_await m_useCase->update(updated, TodoField::options);
}

TodoModel DdayPopupUseCase::updatedTodoModel(TodoModel todoModel, const QDateTime& selectedDate)
{
    // Clearing first keeps the D-day single, even when the to-do came with several.
    todoModel = removedDday(std::move(todoModel));
    // 01:00 on a day whose midnight a clock change skips.
    const QDateTime start =
        Date::fromComponents(Date::year(selectedDate), Date::month(selectedDate), Date::day(selectedDate))
            .value_or(Clock::now());
    // A pick of 3 May 15:20 is kept as the start of 3 May. If the components give no date, the
    // present moment is used instead, time of day included.
    todoModel.options.append(TodoOption::dday(start));
    return todoModel;
}

TodoModel DdayPopupUseCase::removedDday(TodoModel todoModel)
{
    todoModel.options.removeIf([](const TodoOption& option) { return option.kind() == TodoOption::Kind::dday; });
    return todoModel;
}
