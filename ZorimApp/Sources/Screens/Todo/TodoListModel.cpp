#include "TodoListModel.h"

#include "Data/UuidText.h"
#include "State/TodoRow.h"

#include <QHash>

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
    return TodoRow::valueOf(row(index.row()), role);
}

const TodoModel& TodoListModel::row(int row) const
{
    return row < m_todos.size() ? m_todos.at(row) : m_pending.at(row - m_todos.size()).todo;
}

QHash<int, QByteArray> TodoListModel::roleNames() const
{
    return TodoRow::roles();
}

std::optional<int> TodoListModel::position(const QUuid& id) const
{
    // Also while an assignment runs, as the rows read at that step.
    for (int at = 0; at < count(); ++at) {
        if (row(at).id == id)
            return at;
    }
    return std::nullopt;
}

// The rows are swept top down. Placed rows lie above the sweep, the old rows not yet
// placed below it in their order; rows that go are removed as they reach the sweep, so
// every removal, insertion and kept row costs the same at any length.
void TodoListModel::assign(const QList<TodoModel>& todos)
{
    const int countBefore = count();

    // Each old row gets the assigned row of the same id, the n-th of an id the n-th.
    QHash<QUuid, qsizetype> nextWith;
    QList<qsizetype> laterWithSameId(todos.size(), -1);
    nextWith.reserve(todos.size());
    for (qsizetype at = todos.size() - 1; at >= 0; --at) {
        const auto found = nextWith.constFind(todos.at(at).id);
        laterWithSameId[at] = found == nextWith.cend() ? -1 : *found;
        nextWith.insert(todos.at(at).id, at);
    }
    QList<bool> kept(todos.size(), false);
    for (TodoModel& todo : m_todos) {
        qsizetype target = -1;
        if (const auto found = nextWith.find(todo.id); found != nextWith.end() && *found >= 0) {
            target = *found;
            kept[target] = true;
            *found = laterWithSameId[target];
        }
        m_pending.push_back({std::move(todo), target});
    }
    m_todos.clear();
    m_todos.reserve(todos.size());

    QList<qsizetype> changed;
    for (qsizetype placing = 0; placing < todos.size();) {
        qsizetype going = 0;
        while (going < qsizetype(m_pending.size()) && m_pending[going].target < 0)
            ++going;
        removePendingFront(going);

        if (!kept[placing]) {
            qsizetype end = placing + 1;
            while (end < todos.size() && !kept[end])
                ++end;
            beginInsertRows({}, int(m_todos.size()), int(m_todos.size() + end - placing - 1));
            m_todos.append(todos.mid(placing, end - placing));
            endInsertRows();
            placing = end;
            continue;
        }

        Pending& front = m_pending.front();
        if (front.target != placing && !front.movedDown) {
            // A row that belongs further down goes before the first row that follows it there.
            // Passing only rows that go would gain nothing.
            qsizetype before = 1;
            bool passesKept = false;
            for (; before < qsizetype(m_pending.size()) && m_pending[before].target < front.target; ++before)
                passesKept = passesKept || m_pending[before].target >= 0;
            if (passesKept) {
                movePendingDown(before);
                continue;
            }
        }
        qsizetype at = 0;
        while (m_pending[at].target != placing)
            ++at;
        if (!TodoRow::showsTheSame(m_pending[at].todo, todos.at(placing)))
            changed.append(placing);
        m_pending[at].todo = todos.at(placing);
        takePending(at);
        ++placing;
    }
    removePendingFront(m_pending.size());

    for (qsizetype first = 0; first < changed.size();) {
        qsizetype last = first;
        while (last + 1 < changed.size() && changed.at(last + 1) == changed.at(last) + 1)
            ++last;
        emit dataChanged(index(int(changed.at(first))), index(int(changed.at(last))));
        first = last + 1;
    }
    if (count() != countBefore)
        emit countChanged();
    emit assigned();
}

void TodoListModel::removePendingFront(qsizetype rows)
{
    if (rows == 0)
        return;
    const int first = int(m_todos.size());
    beginRemoveRows({}, first, first + int(rows) - 1);
    m_pending.erase(m_pending.begin(), m_pending.begin() + rows);
    endRemoveRows();
}

// The first pending row goes before the pending row now at `to`, or last when there is none.
void TodoListModel::movePendingDown(qsizetype to)
{
    const int from = int(m_todos.size());
    beginMoveRows({}, from, from, {}, from + int(to));
    Pending moving = std::move(m_pending.front());
    moving.movedDown = true;
    m_pending.pop_front();
    m_pending.insert(m_pending.begin() + (to - 1), std::move(moving));
    endMoveRows();
}

// The pending row at `at` becomes the next placed row.
void TodoListModel::takePending(qsizetype at)
{
    const int placed = int(m_todos.size());
    const bool moves = at > 0;
    if (moves)
        beginMoveRows({}, placed + int(at), placed + int(at), {}, placed);
    m_todos.append(std::move(m_pending[at].todo));
    m_pending.erase(m_pending.begin() + at);
    if (moves)
        endMoveRows();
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
    return TodoRow::mapOf(this->row(row));
}

int TodoListModel::rowOf(const QString& todoId) const
{
    const auto id = uuidFromText(todoId);
    return id ? position(*id).value_or(-1) : -1;
}

QString TodoListModel::todoIdAt(int row) const
{
    return row < 0 || row >= count() ? QString() : uuidText(this->row(row).id);
}
