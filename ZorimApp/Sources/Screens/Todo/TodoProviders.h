#pragma once

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "TodoProviding.h"
#include "ZorimAppExport.h"

// The store operations over the today and someday providers, each write going to
// the provider of the to-do's list.
class ZORIM_APP_EXPORT TodoProviders : public TodoProviding
{
public:
    // Over the process-wide providers.
    TodoProviders();
    TodoProviders(TodayTodoProvider& todayTodoProvider, SomedayTodoProvider& somedayTodoProvider);

    QCoro::Task<QList<TodoModel>> readTodayTodos(QDateTime start, QDateTime end) override;
    QCoro::Task<QList<TodoModel>> readSomedayTodos() override;
    QCoro::Task<> createTodo(TodoModel model, bool needsContextSave) override;
    QCoro::Task<> updateTodo(TodoModel model, bool needsContextSave) override;
    QCoro::Task<> deleteTodo(TodoModel model, bool needsContextSave) override;

private:
    TodoProvider& providerOf(const TodoModel& model) const;

    TodayTodoProvider& m_todayTodoProvider;
    SomedayTodoProvider& m_somedayTodoProvider;
};
