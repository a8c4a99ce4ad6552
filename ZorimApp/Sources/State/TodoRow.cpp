#include "TodoRow.h"

#include "TodoLists.h"

#include "Data/UuidText.h"

namespace TodoRow {

QVariant valueOf(const TodoModel& todo, int role)
{
    switch (role) {
    case TodoIdRole:
        return uuidText(todo.id);
    case TypeRole:
        return QVariant::fromValue(TodoLists::listType(todo.type));
    case IndexRole:
        return todo.index;
    case TodoRole:
        return todo.todo;
    case DateRole:
        return todo.date.value_or(QDateTime());
    case CompletedRole:
        return todo.completed;
    case ReceiveNotificationRole:
        return todo.receiveNotification;
    case HasRepeatRole:
        return todo.hasRepeat();
    case HasDdayRole:
        return todo.hasDday();
    case DdayDateRole:
        return todo.ddayDateOrInvalid();
    case TodoItemRole:
        return QVariant::fromValue(todo);
    default:
        return {};
    }
}

QVariantMap mapOf(const TodoModel& todo)
{
    QVariantMap values;
    for (auto it = roles().cbegin(); it != roles().cend(); ++it)
        values.insert(QString::fromLatin1(it.value()), valueOf(todo, it.key()));
    return values;
}

const QHash<int, QByteArray>& roles()
{
    static const QHash<int, QByteArray> names{
        {TodoIdRole, "todoId"},
        {TypeRole, "type"},
        {IndexRole, "index"},
        {TodoRole, "todo"},
        {DateRole, "date"},
        {CompletedRole, "completed"},
        {ReceiveNotificationRole, "receiveNotification"},
        {HasRepeatRole, "hasRepeat"},
        {HasDdayRole, "hasDday"},
        {DdayDateRole, "ddayDate"},
        {TodoItemRole, "todoItem"},
    };
    return names;
}

bool showsTheSame(const TodoModel& shown, const TodoModel& other)
{
    if (shown.type != other.type || shown.index != other.index || shown.todo != other.todo || shown.date != other.date
        || shown.completed != other.completed || shown.receiveNotification != other.receiveNotification)
        return false;
    for (const int role : {HasRepeatRole, DdayDateRole}) {
        if (valueOf(shown, role) != valueOf(other, role))
            return false;
    }
    return true;
}

} // namespace TodoRow
