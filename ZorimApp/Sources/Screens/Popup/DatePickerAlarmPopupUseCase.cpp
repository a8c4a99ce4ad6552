#include "DatePickerAlarmPopupUseCase.h"

#include "LocalTimeZone.h"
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
    const QDateTime local = Platform::LocalTimeZone::of(picked);
    const QTime time = local.time();
    return Platform::LocalTimeZone::at(local.date(), QTime(time.hour(), time.minute()), local.isDaylightTime());
}
