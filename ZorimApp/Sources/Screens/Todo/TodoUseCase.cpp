#include "TodoUseCase.h"

class TodoUseCase::Private
{
};

TodoUseCase::TodoUseCase()
    : d(std::make_shared<Private>())
{
}

TodoUseCase::TodoUseCase(std::shared_ptr<TodoProviding>)
    : d(std::make_shared<Private>())
{
}

TodoUseCase::~TodoUseCase() = default;

QCoro::Task<TodoUseCase::Lists> TodoUseCase::todos(QDateTime, QDateTime)
{
    co_return Lists{};
}

QCoro::Task<QList<TodoModel>> TodoUseCase::somedayTodos()
{
    co_return QList<TodoModel>{};
}

QCoro::Task<QList<TodoModel>> TodoUseCase::todayTodos(QDateTime, QDateTime)
{
    co_return QList<TodoModel>{};
}

QCoro::Task<> TodoUseCase::reorder(TodoModel, qint64, bool)
{
    co_return;
}

QCoro::Task<> TodoUseCase::create(TodoModel, bool)
{
    co_return;
}

QCoro::Task<> TodoUseCase::deleteTodo(TodoModel, bool)
{
    co_return;
}

QCoro::Task<> TodoUseCase::update(TodoModel, bool)
{
    co_return;
}

QCoro::Task<> TodoUseCase::updateType(TodoModel, std::pair<qint64, TodoModel>, bool, QDateTime)
{
    co_return;
}
