#include "TodoListModel.h"
#include "TodoViewModel.h"

#include "Data/UuidText.h"

TodoListModel::TodoListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int TodoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TodoListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return valueOf(m_todos.at(index.row()), role);
}

QVariant TodoListModel::valueOf(const TodoModel& todo, int role)
{
    switch (role) {
    case TodoIdRole:
        return uuidText(todo.id);
    case TypeRole:
        return QVariant::fromValue(TodoViewModel::listType(todo.type));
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

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    return roles();
}

const QHash<int, QByteArray>& TodoListModel::roles()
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

std::optional<int> TodoListModel::position(const QUuid& id) const
{
    for (int row = 0; row < m_todos.size(); ++row) {
        if (m_todos.at(row).id == id)
            return row;
    }
    return std::nullopt;
}

void TodoListModel::assign(const QList<TodoModel>& todos)
{
    const int countBefore = count();
    // Rows whose to-do is gone, from the bottom so the rows above keep their places.
    for (int row = count() - 1; row >= 0; --row) {
        const QUuid id = m_todos.at(row).id;
        const bool kept = std::any_of(todos.cbegin(), todos.cend(), [&id](const TodoModel& t) { return t.id == id; });
        if (!kept) {
            beginRemoveRows({}, row, row);
            m_todos.removeAt(row);
            endRemoveRows();
        }
    }
    // Then, top down, each place gets its to-do: moved from further down, or inserted.
    for (int row = 0; row < todos.size(); ++row) {
        const TodoModel& wanted = todos.at(row);
        const auto found = position(wanted.id);
        if (!found || *found < row) {
            // Not here yet (or a repeated id, which takes a row of its own).
            beginInsertRows({}, row, row);
            m_todos.insert(row, wanted);
            endInsertRows();
            continue;
        }
        if (*found != row) {
            beginMoveRows({}, *found, *found, {}, row);
            m_todos.move(*found, row);
            endMoveRows();
        }
        m_todos[row] = wanted;
        emit dataChanged(index(row), index(row));
    }
    // Rows of repeated ids left below the assigned list.
    if (m_todos.size() > todos.size()) {
        beginRemoveRows({}, int(todos.size()), count() - 1);
        m_todos.resize(todos.size());
        endRemoveRows();
    }
    if (count() != countBefore)
        emit countChanged();
    emit assigned();
}

void TodoListModel::move(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // The destination row of beginMoveRows counts the rows before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_todos.move(from, to);
    endMoveRows();
}

void TodoListModel::removeAll(const QUuid& id)
{
    const int countBefore = count();
    for (int row = count() - 1; row >= 0; --row) {
        if (m_todos.at(row).id == id) {
            beginRemoveRows({}, row, row);
            m_todos.removeAt(row);
            endRemoveRows();
        }
    }
    if (count() != countBefore)
        emit countChanged();
}

void TodoListModel::append(const TodoModel& todo)
{
    beginInsertRows({}, count(), count());
    m_todos.append(todo);
    endInsertRows();
    emit countChanged();
}

QVariantMap TodoListModel::get(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return mapOf(m_todos.at(row));
}

QVariantMap TodoListModel::mapOf(const TodoModel& todo)
{
    QVariantMap values;
    for (auto it = roles().cbegin(); it != roles().cend(); ++it)
        values.insert(QString::fromLatin1(it.value()), valueOf(todo, it.key()));
    return values;
}
