/*
 * Replaces a to-do's alarms with one picked alarm and stores the result. update() lets the static
 * updatedTodoModel() build the changed copy, with the pick trimmed to the minute by alarmDate(),
 * and then awaits a write limited to the options field.
 */
#include "DatePickerAlarmPopupUseCase.h"

#include "Common/Date.h"
#include "Data/TodoAlarm.h"
#include "Data/TodoFields.h"
#include "Data/TodoUseCase.h"

DatePickerAlarmPopupUseCase::DatePickerAlarmPopupUseCase(std::shared_ptr<TodoUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<> DatePickerAlarmPopupUseCase::update(TodoModel todoModel, QDateTime alarmDate) const
{
    const TodoModel updated = updatedTodoModel(std::move(todoModel), alarmDate);
    co_await m_useCase->update(updated, TodoField::options);
}

TodoModel DatePickerAlarmPopupUseCase::updatedTodoModel(TodoModel todoModel, const QDateTime& alarmDate)
{
    todoModel.options.removeIf([](const TodoOption& option) { return option.kind() == TodoOption::Kind::alarm; });
    todoModel.options.append(
        TodoOption::alarm(TodoAlarm::stored(todoModel, DatePickerAlarmPopupUseCase::alarmDate(alarmDate))));
    return todoModel;
}

QDateTime DatePickerAlarmPopupUseCase::alarmDate(const QDateTime& picked)
{
    // A pick of 09:41:37 becomes 09:41:00. Its daylight flag goes along because a wall-clock time
    // alone is ambiguous in the hour that a clock change repeats.
    const QTime time = Date::localTime(picked);
    return Date::at(Date::localDay(picked), QTime(time.hour(), time.minute()), Date::isDaylightTime(picked));
}
