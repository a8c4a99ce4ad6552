#pragma once

#include "TodoProvider.h"

#include <QDateTime>

// The screens' way to the dated ("today") to-dos; each saving write pushes today's
// list to the watch. Reads come sorted by index.
class ZORIM_APP_EXPORT TodayTodoProvider : public TodoProvider
{
public:
    // The process-wide instance.
    static TodayTodoProvider& shared();

    TodayTodoProvider();

    using TodoProvider::readTodo;
    QCoro::Task<QList<TodoModel>> readAll();
    // What readAll gives, in no particular order and quicker, handed to `take` on the store's
    // queue: for a reader that orders the to-dos its own way there, without another thread.
    QCoro::Task<> readAllUnsorted(std::function<void(QList<TodoModel>)> take);
    // The to-dos dated from the start of start's day up to, not including, the start of
    // end's day.
    QCoro::Task<QList<TodoModel>> readTodo(QDateTime start, QDateTime end);
};
