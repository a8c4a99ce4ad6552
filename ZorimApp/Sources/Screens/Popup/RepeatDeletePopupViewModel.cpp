/*
 * Deletes one to-do or its whole repeat series. deleteTodo() binds the chosen option into a
 * deletion, runDeletion() of the base calls that with the use case and the to-do, and the list
 * from deleted() tells the base whose alarms to remove.
 */
#include "RepeatDeletePopupViewModel.h"

#include "Data/TodoUseCase.h"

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
    // Without a rule there is no series to delete. The empty list still counts as a finished
    // deletion and is reported as one.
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
    : DeletePopupViewModelBase(std::move(useCase), parent)
{
}

void RepeatDeletePopupViewModel::deleteTodo(RepeatDeleteOption option)
{
    QPointer<RepeatDeletePopupViewModel> self(this);
    // A plain function that passes the option by value to the coroutine, which therefore doesn't
    // depend on this lambda staying alive.
    auto deletion = [option](std::shared_ptr<TodoUseCase> useCase, TodoModel todo) {
        return deleted(std::move(useCase), std::move(todo), option);
    };
    // The bus is captured apart from `self`, because a handler of the signal may close the popup
    // before the reload is requested.
    auto reported = [self, control = QPointer<ZorimControl>(control())] {
        emit self->didSuccesDelete();
        if (control)
            control->execute(ZorimControl::Event::reloadCalendar());
    };
    runDeletion(std::move(deletion), std::move(reported));
}
