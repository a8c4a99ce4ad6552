#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QByteArray>
#include <QHash>
#include <QVariant>
#include <QVariantMap>

// A to-do as a row shows it: the to-do page's lists and the timeline's to-do rows answer
// the same roles with the same values.
namespace TodoRow {

enum Role {
    TodoIdRole = Qt::UserRole + 1, // "todoId": the id as upper-case text
    TypeRole,                      // "type": TodoLists::ListType
    IndexRole,                     // "index": the stored position as last read
    TodoRole,                      // "todo": the text
    DateRole,                      // "date": the day of a today to-do, else invalid
    CompletedRole,                 // "completed"
    ReceiveNotificationRole,       // "receiveNotification": the alarm switch
    HasRepeatRole,                 // "hasRepeat": a today to-do of a series that repeats
    HasDdayRole,                   // "hasDday": a someday to-do with a D-day
    DdayDateRole,                  // "ddayDate": the D-day, else invalid
    TodoItemRole,                  // "todoItem": the whole to-do, a todoModel
};

ZORIM_APP_EXPORT QVariant valueOf(const TodoModel& todo, int role);
// The values under the role names, for QML.
ZORIM_APP_EXPORT QVariantMap mapOf(const TodoModel& todo);
ZORIM_APP_EXPORT const QHash<int, QByteArray>& roles();
// Whether a row showing `shown` would show nothing new for `other`.
ZORIM_APP_EXPORT bool showsTheSame(const TodoModel& shown, const TodoModel& other);

} // namespace TodoRow
