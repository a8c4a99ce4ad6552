#pragma once

#include "../../Data/TodoStoreFixture.h"
#include "Common/Date.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"

#include <QObject>
#include <QVariantList>
#include <qcoro/qcorotask.h>

// The to-dos as the disk holds them, each read through a provider on a context of its
// own, so nothing a screen's context or cache keeps can answer in place of the store.
// For QML, rows as {todo, index} maps in stored order.
class StoredTodos : public QObject
{
    Q_OBJECT

public:
    explicit StoredTodos(const TodoStoreFixture& store, QObject* parent = nullptr)
        : QObject(parent)
        , m_store(store)
    {
    }

    // The today to-dos of the calendar day of `day`.
    QList<TodoModel> todayTodos(const QDateTime& day) const
    {
        TodayTodoProvider reader;
        reader.configure(m_store.newContext(), nullptr);
        const QDateTime start = Date::startOfDay(day);
        return QCoro::waitFor(reader.readTodo(start, Date::startOfNextDay(start)));
    }

    QList<TodoModel> somedayTodos() const
    {
        SomedayTodoProvider reader;
        reader.configure(m_store.newContext(), nullptr);
        return QCoro::waitFor(reader.readTodo());
    }

    Q_INVOKABLE QVariantList today(const QDateTime& day) const { return rows(todayTodos(day)); }
    Q_INVOKABLE QVariantList someday() const { return rows(somedayTodos()); }

private:
    static QVariantList rows(const QList<TodoModel>& todos)
    {
        QVariantList result;
        for (const TodoModel& todo : todos)
            result.append(QVariantMap{{QStringLiteral("todo"), todo.todo}, {QStringLiteral("index"), todo.index}});
        return result;
    }

    const TodoStoreFixture& m_store;
};
