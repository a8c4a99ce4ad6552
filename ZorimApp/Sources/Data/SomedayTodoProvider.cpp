/*
 * Sets the common provider up for the someday type and reads its list by giving read() no filter.
 */
#include "SomedayTodoProvider.h"

#include "Predicate.h"

SomedayTodoProvider& SomedayTodoProvider::shared()
{
    static SomedayTodoProvider instance;
    return instance;
}

SomedayTodoProvider::SomedayTodoProvider()
    : TodoProvider({TodoModel::TodoType::someday, QStringLiteral("SomedayTodoProvider"), false})
{
}

QCoro::Task<QList<TodoModel>> SomedayTodoProvider::readTodo()
{
    co_return co_await read(std::nullopt);
}
