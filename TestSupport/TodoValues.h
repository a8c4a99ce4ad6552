#pragma once

#include "Data/TodoModel.h"
#include "Data/TodoOptionList.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a to-do holds that a reader of the store sees as the to-do itself: its id, text,
// completion and options with their payloads, as text to compare. A to-do has no value
// equality of its own (TodoModel::sameKind leaves the payloads out).
inline QString todoValues(const TodoModel& todo)
{
    return QStringLiteral("%1 '%2' %3 %4")
        .arg(todo.id.toString(), todo.todo, todo.completed ? QStringLiteral("done") : QStringLiteral("open"),
             QString::fromUtf8(TodoOptionList::encode(todo.options)));
}

inline QStringList todoValues(const QList<TodoModel>& todos)
{
    QStringList values;
    for (const TodoModel& todo : todos)
        values << todoValues(todo);
    return values;
}
