#pragma once

#include "Common/Date.h"
#include "Screens/Todo/TodoProviding.h"

#include <QStringList>
#include <qcoro/qcorotimer.h>
#include <algorithm>
#include <chrono>
#include <stdexcept>

// An in-memory stand-in for the two providers that follows their saving rule (a
// create or update is kept only in the working state until a write with the save
// flag; a delete always saves) and records every write as a token: "N+0" created at
// 0, "A=1" updated to index 1, "A-" deleted, each followed by "*" when it saved.
// Every call yields to the event loop once, as a store call does.
class RecordingTodoStore : public TodoProviding
{
public:
    using Type = TodoModel::TodoType;

    QList<TodoModel> working;
    QList<TodoModel> saved;
    QStringList writes;
    int saves = 0;
    // The call (counted from 1 over reads and writes) that throws; 0 for none.
    int failingCall = 0;
    int calls = 0;

    TodoModel& seed(Type type, const QString& text, qint64 index, std::optional<QDateTime> date = std::nullopt,
                    bool completed = false)
    {
        working.append(TodoModel{
            .id = QUuid::createUuid(), .type = type, .index = index, .todo = text, .date = date, .completed = completed});
        saved = working;
        return working.last();
    }

    TodoModel find(const QString& text) const
    {
        const auto found = std::find_if(working.cbegin(), working.cend(), [&](const TodoModel& t) { return t.todo == text; });
        Q_ASSERT(found != working.cend());
        return *found;
    }

    // The saved list of one type (and, for today, of the day of `day`) by index.
    QList<TodoModel> savedList(Type type, const std::optional<QDateTime>& day = std::nullopt) const
    {
        return sorted(filtered(saved, type, day));
    }

    // The saved list's texts when its indexes are 0, 1, 2, ...; else a note saying they are not.
    QStringList savedContiguous(Type type, const std::optional<QDateTime>& day = std::nullopt) const
    {
        const QList<TodoModel> list = savedList(type, day);
        if (indexes(list) != positions(list.size()))
            return {"indexes not contiguous"};
        return texts(list);
    }

    static QList<qint64> positions(qsizetype count)
    {
        QList<qint64> list;
        for (qint64 i = 0; i < count; ++i)
            list.append(i);
        return list;
    }

    static QStringList texts(const QList<TodoModel>& list)
    {
        QStringList result;
        for (const TodoModel& todo : list)
            result.append(todo.todo);
        return result;
    }
    static QList<qint64> indexes(const QList<TodoModel>& list)
    {
        QList<qint64> result;
        for (const TodoModel& todo : list)
            result.append(todo.index);
        return result;
    }

    QCoro::Task<QList<TodoModel>> readTodayTodos(QDateTime start, QDateTime end) override
    {
        co_await step();
        QList<TodoModel> list;
        for (const TodoModel& todo : working) {
            if (todo.type == Type::today && todo.date && *todo.date >= Date::startOfDay(start)
                && *todo.date < Date::startOfDay(end))
                list.append(todo);
        }
        co_return sorted(list);
    }
    QCoro::Task<QList<TodoModel>> readSomedayTodos() override
    {
        co_await step();
        co_return sorted(filtered(working, Type::someday, std::nullopt));
    }
    QCoro::Task<> createTodo(TodoModel model, bool needsContextSave) override
    {
        co_await step();
        working.append(model);
        record(model.todo + "+" + QString::number(model.index), needsContextSave);
    }
    QCoro::Task<> updateTodo(TodoModel model, bool needsContextSave) override
    {
        co_await step();
        for (TodoModel& todo : working) {
            if (todo.id == model.id && todo.type == model.type) {
                const Type type = todo.type;
                todo = model;
                todo.type = type;
            }
        }
        record(model.todo + "=" + QString::number(model.index), needsContextSave);
    }
    QCoro::Task<> deleteTodo(TodoModel model, bool) override
    {
        co_await step();
        working.removeIf([&](const TodoModel& t) { return t.id == model.id && t.type == model.type; });
        record(model.todo + "-", true);
    }

private:
    QCoro::Task<> step()
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        if (++calls == failingCall)
            throw std::runtime_error("fetch failed");
    }

    void record(const QString& token, bool saves)
    {
        writes.append(saves ? token + "*" : token);
        if (saves) {
            saved = working;
            ++this->saves;
        }
    }

    static QList<TodoModel> filtered(const QList<TodoModel>& list, Type type, const std::optional<QDateTime>& day)
    {
        QList<TodoModel> result;
        for (const TodoModel& todo : list) {
            if (todo.type == type && (type == Type::someday || !day || (todo.date && Date::isSameDay(*todo.date, *day))))
                result.append(todo);
        }
        return result;
    }
    static QList<TodoModel> sorted(QList<TodoModel> list)
    {
        std::stable_sort(list.begin(), list.end(), [](const TodoModel& a, const TodoModel& b) { return a.index < b.index; });
        return list;
    }
};
