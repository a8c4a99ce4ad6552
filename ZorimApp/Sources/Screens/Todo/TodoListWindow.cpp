/*
 * Keeps a copy of one slice of the source list in a model of its own. The setters and the source's
 * signals all end in follow(), which works out the slice afresh and leaves it to assign() to find
 * which rows differ. Setters emit their own signal after that, so listeners find the rows already
 * up to date.
 */
#include "TodoListWindow.h"

#include "Data/UuidText.h"

#include <algorithm>

TodoListWindow::TodoListWindow(QObject* parent)
    : QObject(parent)
    , m_rows(new TodoListModel(this))
{
}

void TodoListWindow::setSource(TodoListModel* source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (source) {
        // Each step of a change, those of a whole list's assignment too: the list reads as
        // it stands at every one of them.
        connect(source, &QAbstractItemModel::rowsInserted, this, &TodoListWindow::follow);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &TodoListWindow::follow);
        connect(source, &QAbstractItemModel::rowsMoved, this, &TodoListWindow::follow);
        connect(source, &QAbstractItemModel::dataChanged, this, &TodoListWindow::follow);
        connect(source, &QAbstractItemModel::modelReset, this, &TodoListWindow::follow);
        connect(source, &QAbstractItemModel::layoutChanged, this, &TodoListWindow::follow);
        // QPointer is already null when this arrives, so follow() counts zero rows and empties the
        // window.
        connect(source, &QObject::destroyed, this, &TodoListWindow::follow);
    }
    follow();
    emit sourceChanged();
}

void TodoListWindow::setFirst(int first)
{
    first = std::max(0, first);
    if (m_first == first)
        return;
    m_first = first;
    follow();
    emit firstChanged();
}

void TodoListWindow::setEnd(int end)
{
    end = std::max(0, end);
    if (m_end == end)
        return;
    m_end = end;
    follow();
    emit endChanged();
}

void TodoListWindow::setKeptId(const QString& keptId)
{
    if (m_keptId == keptId)
        return;
    m_keptId = keptId;
    follow();
    emit keptIdChanged();
}

void TodoListWindow::follow()
{
    const int count = m_source ? m_source->count() : 0;
    int begin = std::min(m_first, count);
    // The lower bound is begin, so an end above the first row gives an empty window: first 5 and
    // end 3 of 10 rows become 5 and 5.
    int end = std::clamp(m_end, begin, count);
    if (const auto kept = uuidFromText(m_keptId); kept && m_source) {
        // With 50 rows, a window of 10 to 20 and the kept to-do at row 30, the slice becomes 10 to
        // 31, leaving 10 rows before and 19 after.
        if (const auto at = m_source->position(*kept)) {
            begin = std::min(begin, *at);
            end = std::max(end, *at + 1);
        }
    }
    QList<TodoModel> near;
    near.reserve(end - begin);
    for (int row = begin; row < end; ++row)
        near.append(m_source->at(row));
    m_rows->assign(near);
    if (m_before == begin && m_after == count - end)
        return;
    m_before = begin;
    m_after = count - end;
    emit placesChanged();
}
