/*
 * Stores the to-do and the date handed over, announcing each set even when the value is the same.
 */
#include "DatePickerRepeatPopupViewModel.h"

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
