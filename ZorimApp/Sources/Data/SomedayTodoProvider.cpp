#include "SomedayTodoProvider.h"

#include "SomedayTodo.h"

SomedayTodoProvider& SomedayTodoProvider::shared()
{
    static SomedayTodoProvider instance;
    return instance;
}

SomedayTodoProvider::SomedayTodoProvider()
    : TodoProvider({SomedayTodo::entityName, ZorimWatchConnection::Command::updateSomedayTodoList,
                    QStringLiteral("SomedayTodoProvider"), false})
{
}

QCoro::Task<QList<TodoModel>> SomedayTodoProvider::readTodo()
{
    co_return co_await read(std::nullopt);
}
