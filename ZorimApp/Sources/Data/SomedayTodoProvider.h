#pragma once

#include "TodoProvider.h"

// The screens' way to the undated ("someday") to-dos; each saving write pushes the
// whole someday list to the watch. Reads come sorted by index.
class ZORIM_APP_EXPORT SomedayTodoProvider : public TodoProvider
{
public:
    // The process-wide instance.
    static SomedayTodoProvider& shared();

    SomedayTodoProvider();

    using TodoProvider::readTodo;
    // The whole someday list, completed to-dos included.
    QCoro::Task<QList<TodoModel>> readTodo();
};
