#pragma once

#include "Data/TodoModel.h"

#include <QList>
#include <QString>
#include <QUuid>

// To-dos named by letters, for the list models' tests.

// A to-do named by a letter; the same letter is the same id.
inline TodoModel todo(const QString& name, const QString& text = {})
{
    TodoModel model;
    model.id = QUuid::createUuidV5(QUuid(), name);
    model.todo = text.isEmpty() ? name : text;
    return model;
}

// "AB*C": A, B with a new text, C.
inline QList<TodoModel> list(const QString& names)
{
    QList<TodoModel> todos;
    for (qsizetype at = 0; at < names.size(); ++at) {
        if (names.at(at) == QLatin1Char('*'))
            todos.last().todo += QStringLiteral(" edited");
        else
            todos.append(todo(names.at(at)));
    }
    return todos;
}
