#include "DeletePopupViewModel.h"
#include "PopupWrite.h"

#include "Screens/Todo/TodoUseCase.h"

DeletePopupViewModel::DeletePopupViewModel(QObject* parent)
    : DeletePopupViewModel(TodoUseCase::shared(), parent)
{
}

DeletePopupViewModel::DeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
{
}

void DeletePopupViewModel::setTodoModel(const TodoModel& todoModel)
{
    m_todoModel = todoModel;
    emit todoModelChanged();
}

void DeletePopupViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void DeletePopupViewModel::setNotification(ZRNotification* notification)
{
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit notificationChanged();
}

void DeletePopupViewModel::deleteTodo()
{
    auto write = [useCase = m_useCase, todo = m_todoModel, notification = m_notification]() -> QCoro::Task<> {
        co_await useCase->deleteTodo(todo);
        if (notification)
            notification->removeTodoNotification(todo);
    };
    QPointer<DeletePopupViewModel> self(this);
    auto reported = [self] { emit self->didSuccessDelete(); };
    auto unreported = [control = m_control] {
        if (control)
            control->execute(ZorimControl::Event::reloadCalendar());
    };
    runPopupWrite(this, std::move(write), std::move(reported), std::move(unreported));
}
