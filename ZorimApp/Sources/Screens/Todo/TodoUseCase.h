#pragma once

#include "Data/TodoModel.h"
#include "SerialExecutor.h"
#include "TodoProviding.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QUuid>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

// The ordering logic of the two to-do lists: one day's to-dos and the someday list.
// Every to-do's index is its place in its own list; after every operation each list
// it touched holds the indexes 0, 1, 2, ... without gap or duplicate.
//
// A today to-do's list is the to-dos of its calendar day. The use case keeps the lists
// it last read as a cache that follows its own writes, and reads the list of a to-do
// it has not read yet before changing it. A write puts every to-do of the list it
// changes at its position, so a list read with gaps is renumbered by its first write.
// The writes that shift one list are saved together, by the last of them.
//
// Operations run one at a time in the order they were called; start them on one
// thread with an event loop (the GUI thread) and keep the use case alive until they
// end. Each operation stops at the first failing store call and rethrows its error.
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
    // The read days of [start, end) replace every day read before.
    void takeTodayTodos(const QDateTime& start, const QDateTime& end, const QList<TodoModel>& today);
    QCoro::Task<> ensureLoaded(const TodoModel& member);
    QList<TodoModel>& cachedList(const TodoModel& member);
    // Deletes the to-do (a delete always saves) and closes up its list.
    QCoro::Task<> deleteAndCloseUp(TodoModel todo, bool needsSave);
    // Stores `order` as the list of `member`: the created to-do is created, the changed
    // one written, and every other one written when its stored index is not its position.
    QCoro::Task<> store(TodoModel member, QList<TodoModel> order, std::optional<QUuid> createdId,
                        std::optional<QUuid> changedId, bool needsSave);

    const std::shared_ptr<TodoProviding> m_providers;
    SerialExecutor m_executor;
    // The today lists read, by calendar day; a day read without to-dos holds an empty list.
    QMap<QDate, QList<TodoModel>> m_todayTodoLists;
    std::optional<QList<TodoModel>> m_somedayTodoList;
};
