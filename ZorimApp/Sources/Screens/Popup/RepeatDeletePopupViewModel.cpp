#include "RepeatDeletePopupViewModel.h"
#include "PopupWrite.h"

#include "Screens/Todo/TodoUseCase.h"

namespace {

// Deletes what the option names; returns what was deleted.
QCoro::Task<QList<TodoModel>> deleted(std::shared_ptr<TodoUseCase> useCase, TodoModel todo,
                                      RepeatDeletePopupViewModel::RepeatDeleteOption option)
{
    if (option == RepeatDeletePopupViewModel::RepeatDeleteOption::deleteToday) {
        co_await useCase->deleteTodo(todo);
        co_return QList<TodoModel>{todo};
    }
    const auto rule = todo.repeatModel();
    if (!rule)
        co_return QList<TodoModel>{};
    co_return co_await useCase->deleteSeries(rule->id);
}

} // namespace

RepeatDeletePopupViewModel::RepeatDeletePopupViewModel(QObject* parent)
    : RepeatDeletePopupViewModel(TodoUseCase::shared(), parent)
{
}

RepeatDeletePopupViewModel::RepeatDeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
{
}

void RepeatDeletePopupViewModel::setTodoModel(const TodoModel& todoModel)
{
    m_todoModel = todoModel;
    emit todoModelChanged();
}

void RepeatDeletePopupViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

void RepeatDeletePopupViewModel::setNotification(ZRNotification* notification)
{
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit notificationChanged();
}

void RepeatDeletePopupViewModel::deleteTodo(RepeatDeleteOption option)
{
    auto write = [useCase = m_useCase, todo = m_todoModel, option, notification = m_notification]() -> QCoro::Task<> {
        const QList<TodoModel> gone = co_await deleted(useCase, todo, option);
        for (const TodoModel& each : gone) {
            if (notification)
                notification->removeTodoNotification(each);
        }
    };
    QPointer<RepeatDeletePopupViewModel> self(this);
    auto reloadCalendar = [control = m_control] {
        if (control)
            control->execute(ZorimControl::Event::reloadCalendar());
    };
    auto reported = [self, reloadCalendar] {
        emit self->didSuccesDelete();
        reloadCalendar();
    };
    runPopupWrite(this, std::move(write), std::move(reported), std::move(reloadCalendar));
}
