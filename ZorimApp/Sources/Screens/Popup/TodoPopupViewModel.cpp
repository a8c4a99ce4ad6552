/*
 * Holds a popup's to-do and bus; each set to-do is announced, a bus only when it differs.
 */
#include "TodoPopupViewModel.h"

TodoPopupViewModel::TodoPopupViewModel(QObject* parent)
    : QObject(parent)
{
}

void TodoPopupViewModel::setTodoModel(const TodoModel& todoModel)
{
    m_todoModel = todoModel;
    emit todoModelChanged();
}

void TodoPopupViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}
