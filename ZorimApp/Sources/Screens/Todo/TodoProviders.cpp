/*
 * Routes store operations to one of two providers: each read has a fixed provider, while writes
 * pick theirs through providerOf(). The providers are held by reference and must outlive this
 * object.
 */
#include "TodoProviders.h"

TodoProviders::TodoProviders()
    : TodoProviders(TodayTodoProvider::shared(), SomedayTodoProvider::shared())
{
}

TodoProviders::TodoProviders(TodayTodoProvider& todayTodoProvider, SomedayTodoProvider& somedayTodoProvider)
    : m_todayTodoProvider(todayTodoProvider)
    , m_somedayTodoProvider(somedayTodoProvider)
{
}

// The model's own type decides, so a to-do that changes lists must be deleted with its old type
// and created with its new one. Whatever is not `today` goes to the someday provider.
TodoProvider& TodoProviders::providerOf(const TodoModel& model) const
{
    if (model.type == TodoModel::TodoType::today)
        return m_todayTodoProvider;
    return m_somedayTodoProvider;
}

QCoro::Task<QList<TodoModel>> TodoProviders::readTodayTodos(QDateTime start, QDateTime end)
{
    co_return co_await m_todayTodoProvider.readTodo(start, end);
}

QCoro::Task<QList<TodoModel>> TodoProviders::readSomedayTodos()
{
    co_return co_await m_somedayTodoProvider.readTodo();
}

QCoro::Task<> TodoProviders::createTodo(TodoModel model, bool needsContextSave)
{
    co_await providerOf(model).createTodo(model, needsContextSave);
}

QCoro::Task<> TodoProviders::updateTodo(TodoModel model, bool needsContextSave)
{
    co_await providerOf(model).updateTodo(model, needsContextSave);
}

QCoro::Task<> TodoProviders::deleteTodo(TodoModel model, bool needsContextSave)
{
    co_await providerOf(model).deleteTodo(model, needsContextSave);
}
