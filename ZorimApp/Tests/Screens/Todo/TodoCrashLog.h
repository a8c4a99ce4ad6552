#pragma once

#include "Data/TodoBatch.h"
#include "Data/TodoDay.h"
#include "Data/TodoModel.h"

#include <QString>
#include <QUuid>

// The lines the crash writer prints and its test reads. Before each operation the writer
// prints the mark and the operation; once the operation has returned, the same line
// without the mark: from then on it must be on disk. A line names the to-do and what is
// now true of it: "create <id> <list>", "move <id> <list>", "reorder <id>",
// "complete <id> true|false", "delete <id>".
namespace TodoCrashLog {

inline const QString intentMark = QStringLiteral("? ");

inline QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// "someday", or "today" and the day of the list the to-do is in.
inline QString listText(const TodoModel& todo)
{
    if (todo.type == TodoModel::TodoType::someday)
        return QStringLiteral("someday");
    return QStringLiteral("today ") + TodoDay::of(todo).toString(Qt::ISODate);
}

} // namespace TodoCrashLog
