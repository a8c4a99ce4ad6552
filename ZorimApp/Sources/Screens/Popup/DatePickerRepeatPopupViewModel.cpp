#include "DatePickerRepeatPopupViewModel.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Data/RepeatSettingUseCase.h"

void DatePickerRepeatPopupViewModel::setTodoModel(const TodoModel& todoModel)
{
    m_todoModel = todoModel;
    emit changed();
}

void DatePickerRepeatPopupViewModel::setTargetDate(const QDateTime& targetDate)
{
    m_targetDate = targetDate;
    emit changed();
}

QDateTime DatePickerRepeatPopupViewModel::minimumDate() const
{
    return RepeatSettingUseCase::firstOccurrenceDate(m_todoModel, Clock::now());
}

QDateTime DatePickerRepeatPopupViewModel::startDate() const
{
    const QDateTime minimum = minimumDate();
    return Date::dayDiff(minimum, m_targetDate) < 0 ? minimum : m_targetDate;
}
