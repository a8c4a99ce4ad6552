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
    case HasRepeatRole: {
        const auto rule = todo.repeatModel();
        return todo.type == TodoModel::TodoType::today && rule && !(rule->type == RepeatModel::RepeatType::none());
    }
    case HasDdayRole:
        return todo.type == TodoModel::TodoType::someday && todo.ddayDate().has_value();
    case DdayDateRole:
        return todo.ddayDate().value_or(QDateTime());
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
