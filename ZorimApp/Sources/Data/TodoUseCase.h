#pragma once

#include "Common/SerialExecutor.h"
#include "Data/TodoBatch.h"
#include "Data/TodoFields.h"
#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class SomedayTodoProvider;
class TodayTodoProvider;

// The ordering of the two to-do lists: one day's to-dos and the someday list. Every
// to-do's index is its place in its own list; after every operation each list it touched
// holds 0, 1, 2, ... without gap or duplicate.
//
// One instance serves every screen, so that operations run one at a time in the order
// they were called. Each reads what it touches from the store within its turn, changes
// only the fields its caller changed, and stores the to-do with every index shift it
// causes as one transaction: it reaches the disk whole, or fails and leaves the store as
// it was. Call it on the GUI thread.
class ZORIM_APP_EXPORT TodoUseCase
{
public:
    struct Lists
    {
        QList<TodoModel> today;
        QList<TodoModel> someday;
    };

    // The instance over the shared providers.
    static std::shared_ptr<TodoUseCase> shared();
    TodoUseCase(TodayTodoProvider& todayTodoProvider, SomedayTodoProvider& somedayTodoProvider);
    TodoUseCase(const TodoUseCase&) = delete;
    TodoUseCase& operator=(const TodoUseCase&) = delete;

    // The to-dos of [start's day, end's day) and the someday list, each indexed by position.
    QCoro::Task<Lists> todos(QDateTime start, QDateTime end);
    QCoro::Task<QList<TodoModel>> somedayTodos();
    QCoro::Task<QList<TodoModel>> todayTodos(QDateTime start, QDateTime end);

    QCoro::Task<> reorder(TodoModel fromModel, qint64 toIndex);
    QCoro::Task<> create(TodoModel todo);
    QCoro::Task<> deleteTodo(TodoModel todo);
    // Deletes every today to-do of the repeat series `ruleId`, whatever its date, and closes
    // up each day it leaves; returns the deleted to-dos.
    QCoro::Task<QList<TodoModel>> deleteSeries(QUuid ruleId);
    // A to-do that has just become completed goes to the end of its list when the setting
    // asks for it; a new date takes it to that day's list at its index.
    QCoro::Task<> update(TodoModel todo, TodoFields fields);
    // Moves a to-do into the other list (or within its own) at `updatedInfo`'s position with
    // the given fields of its to-do; one coming from the someday list takes `selectedDate`.
    QCoro::Task<> updateType(TodoModel oldModel, std::pair<qint64, TodoModel> updatedInfo, QDateTime selectedDate,
                             TodoFields fields = {});
    // Any set of writes, in turn, as one transaction.
    QCoro::Task<> perform(std::function<void(TodoBatch&)> work);

    // The operations' steps, for composing several into one transaction with perform().
    // A to-do that is not stored (any more) is left alone.
    static void reorder(TodoBatch& batch, const TodoModel& fromModel, qint64 toIndex);
    static void create(TodoBatch& batch, const TodoModel& todo);
    static void deleteTodo(TodoBatch& batch, const TodoModel& todo);
    // Every today to-do of the repeat series `ruleId`, day by day in list order.
    static QList<TodoModel> series(TodoBatch& batch, const QUuid& ruleId);
    // Every today to-do of the series.
    static QList<TodoModel> deleteSeries(TodoBatch& batch, const QUuid& ruleId);
    static void update(TodoBatch& batch, const TodoModel& todo, TodoFields fields, bool movesCompletedToEnd);
    static void updateType(TodoBatch& batch, const TodoModel& oldModel, qint64 position, TodoModel newModel,
                           const QDateTime& selectedDate, TodoFields fields);
    // Gives the to-do at `place` a new date and nothing else: on another day it goes to the
    // end of that day's list and its old day closes up; on the same day it keeps its place.
    static void changeDate(TodoBatch& batch, const TodoBatch::Place& place, const std::optional<QDateTime>& date);

private:
    TodayTodoProvider& m_todayTodoProvider;
    SomedayTodoProvider& m_somedayTodoProvider;
    SerialExecutor m_executor;
};
