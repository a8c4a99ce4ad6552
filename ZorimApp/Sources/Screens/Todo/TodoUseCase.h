#pragma once

#include "Data/TodoModel.h"
#include "TodoProviding.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <qcoro/qcorotask.h>
#include <utility>

// The ordering logic of the two to-do lists: one day's to-dos and the someday list.
// Every to-do's index is its place in its own list; after every operation each list
// it touched holds the indexes 0, 1, 2, ... without gap or duplicate.
//
// Keeps the lists it last read as a cache that follows its own writes. Operations run
// one at a time in the order they were called; start them on one thread with an event
// loop (the GUI thread). Each operation stops at the first failing store call and
// rethrows its error.
class ZORIM_APP_EXPORT TodoUseCase
{
public:
    struct Lists
    {
        QList<TodoModel> today;
        QList<TodoModel> someday;
    };

    // Over the shared today and someday providers.
    TodoUseCase();
    explicit TodoUseCase(std::shared_ptr<TodoProviding> providers);
    ~TodoUseCase();
    TodoUseCase(const TodoUseCase&) = delete;
    TodoUseCase& operator=(const TodoUseCase&) = delete;

    // The to-dos of [start's day, end's day) and the someday list.
    QCoro::Task<Lists> todos(QDateTime start, QDateTime end);
    QCoro::Task<QList<TodoModel>> somedayTodos();
    QCoro::Task<QList<TodoModel>> todayTodos(QDateTime start, QDateTime end);

    // Moves the to-do (found by id) to `toIndex` within its list.
    QCoro::Task<> reorder(TodoModel fromModel, qint64 toIndex, bool needsSave);
    // Stores a new to-do at its index; the to-dos from there on move down.
    QCoro::Task<> create(TodoModel todo, bool needsSave);
    // Removes the to-do (found by id); the to-dos after it in its list close up.
    QCoro::Task<> deleteTodo(TodoModel todo, bool needsSave);
    // Stores the to-do; one that has just become completed goes to the end of its
    // list when the setting asks for it.
    QCoro::Task<> update(TodoModel todo, bool needsSave);
    // Moves a to-do into the other list (or within its own) at the position of
    // `updatedInfo`; a to-do coming from the someday list takes `selectedDate`.
    QCoro::Task<> updateType(TodoModel oldModel, std::pair<qint64, TodoModel> updatedInfo, bool needsSave,
                             QDateTime selectedDate);

private:
    class Private;
    std::shared_ptr<Private> d;
};
