#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <qcoro/qcorotask.h>

// The store operations the ordering logic uses, each write routed to the provider of
// the to-do's list. Reads come sorted by index; failures are thrown.
class ZORIM_APP_EXPORT TodoProviding
{
public:
    virtual ~TodoProviding() = default;

    // The today to-dos dated from the start of start's day up to, not including, the
    // start of end's day.
    virtual QCoro::Task<QList<TodoModel>> readTodayTodos(QDateTime start, QDateTime end) = 0;
    virtual QCoro::Task<QList<TodoModel>> readSomedayTodos() = 0;
    virtual QCoro::Task<> createTodo(TodoModel model, bool needsContextSave) = 0;
    virtual QCoro::Task<> updateTodo(TodoModel model, bool needsContextSave) = 0;
    virtual QCoro::Task<> deleteTodo(TodoModel model, bool needsContextSave) = 0;
};
