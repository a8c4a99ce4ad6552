/*
 * Deletes the popup's one to-do. runDeletion() of the base calls deletedOne() and removes the
 * alarms of the to-dos it returns.
 */
#include "DeletePopupViewModel.h"

#include "Data/TodoUseCase.h"

namespace {

// Takes its parameters by value, so the coroutine's frame keeps them alive across the await.
QCoro::Task<QList<TodoModel>> deletedOne(std::shared_ptr<TodoUseCase> useCase, TodoModel todo)
{
    co_await useCase->deleteTodo(todo);
    co_return QList<TodoModel>{todo};
}

} // namespace

DeletePopupViewModel::DeletePopupViewModel(QObject* parent)
    : DeletePopupViewModel(TodoUseCase::shared(), parent)
{
}

DeletePopupViewModel::DeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : DeletePopupViewModelBase(std::move(useCase), parent)
{
}

void DeletePopupViewModel::deleteTodo()
{
    QPointer<DeletePopupViewModel> self(this);
    runDeletion(deletedOne, [self] { emit self->didSuccessDelete(); });
}
