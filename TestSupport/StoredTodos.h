#pragma once

#include "TodoStoreFixture.h"
#include "Common/Date.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoEntity.h"
#include "Data/TodoOptionList.h"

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

    // Replaces every stored to-do with these texts, in order: `todayTexts` on the day of `day`,
    // undone.
    Q_INVOKABLE void replace(const QStringList& todayTexts, const QStringList& somedayTexts, const QDateTime& day) const
    {
        using Type = TodoModel::TodoType;
        for (const Type type : {Type::today, Type::someday})
            m_store.removeAll(TodoEntity::entityName(type));
        for (qsizetype i = 0; i < todayTexts.size(); ++i)
            seed(TodoModel{.type = Type::today, .index = i, .todo = todayTexts.at(i), .date = Date::startOfDay(day)});
        for (qsizetype i = 0; i < somedayTexts.size(); ++i)
            seed(TodoModel{.type = Type::someday, .index = i, .todo = somedayTexts.at(i)});
    }

    // Stores the to-do with exactly its values, under its id or a new one when it has none.
    // `options`, when given, are stored as they are in place of the to-do's own: bytes the app
    // may not be able to read.
    void seed(const TodoModel& todo, const std::optional<QByteArray>& options = std::nullopt) const
    {
        QHash<QString, QVariant> values{{QStringLiteral("id"), todo.id.isNull() ? QUuid::createUuid() : todo.id},
                                        {QStringLiteral("todo"), todo.todo},
                                        {QStringLiteral("index"), todo.index},
                                        {QStringLiteral("completed"), todo.completed}};
        if (todo.date)
            values.insert(QStringLiteral("date"), *todo.date);
        if (todo.timeZone)
            values.insert(QStringLiteral("timeZone"), *todo.timeZone);
        if (options)
            values.insert(QStringLiteral("options"), *options);
        else if (!todo.options.isEmpty())
            values.insert(QStringLiteral("options"), TodoOptionList::encode(todo.options));
        m_store.insert(TodoEntity::entityName(todo.type), values);
    }

private:
    static QVariantList rows(const QList<TodoModel>& todos)
    {
        QVariantList result;
        for (const TodoModel& todo : todos)
            result.append(QVariantMap{{QStringLiteral("todo"), todo.todo},
                                      {QStringLiteral("index"), todo.index},
                                      {QStringLiteral("completed"), todo.completed}});
        return result;
    }

    const TodoStoreFixture& m_store;
};
