#include "TimelineListModel.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "State/TodoRow.h"

#include <QHash>
#include <QThreadPool>
#include <algorithm>

TimelineListModel::TimelineListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

TimelineListModel::~TimelineListModel()
{
    // After the application's end the pool is gone, and the rows go here.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool && !m_rows.isEmpty())
        pool->start([rows = std::move(m_rows)]() mutable { rows.clear(); });
}

int TimelineListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size() + qsizetype(m_pending.size()) + m_tail.size());
}

const TimelineRow& TimelineListModel::row(int row) const
{
    if (row < m_rows.size())
        return m_rows.at(row);
    const qsizetype pending = row - m_rows.size();
    return pending < qsizetype(m_pending.size()) ? m_pending.at(pending)
                                                 : m_tail.at(pending - qsizetype(m_pending.size()));
}

QString TimelineListModel::title(const QDateTime& day)
{
    // A day of another year than the present one says which.
    const QString format = Date::year(day) == Date::year(Clock::now())
        ? QStringLiteral("timeline_section_title_format")
        : QStringLiteral("timeline_section_title_format_year");
    return contentLocale().toUpper(localizedDate(format, day));
}

QVariant TimelineListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TimelineRow& shown = row(index.row());
    switch (role) {
    case IsHeaderRole:
        return shown.isHeader();
    case DayRole:
        return shown.day;
    case TitleRole:
        return shown.isHeader() ? title(shown.day) : QString();
    default:
        return shown.todo ? TodoRow::valueOf(*shown.todo, role) : QVariant();
    }
}

QHash<int, QByteArray> TimelineListModel::roleNames() const
{
    QHash<int, QByteArray> names = TodoRow::roles();
    names.insert(IsHeaderRole, "isHeader");
    names.insert(DayRole, "day");
    names.insert(TitleRole, "title");
    return names;
}

int TimelineListModel::lastDayRow() const
{
    for (qsizetype at = m_rows.size() - 1; at >= 0; --at) {
        if (m_rows.at(at).isHeader())
            return int(at);
    }
    return -1;
}

int TimelineListModel::rowOf(QDate date) const
{
    const auto found = std::lower_bound(m_rows.cbegin(), m_rows.cend(), date,
                                        [](const TimelineRow& row, QDate date) { return row.date < date; });
    if (found == m_rows.cend() || found->date != date)
        return -1;
    return int(found - m_rows.cbegin());
}

int TimelineListModel::firstRowFrom(QDate date) const
{
    const auto found = std::lower_bound(m_rows.cbegin(), m_rows.cend(), date,
                                        [](const TimelineRow& row, QDate date) { return row.date < date; });
    return found == m_rows.cend() ? -1 : int(found - m_rows.cbegin());
}

QSet<QDate> TimelineListModel::daysOf(const QSet<QUuid>& ids) const
{
    QSet<QDate> days;
    for (const TimelineRow& row : m_rows) {
        if (row.todo && ids.contains(row.todo->id))
            days.insert(row.date);
    }
    return days;
}

std::optional<TodoModel> TimelineListModel::todo(const QUuid& id) const
{
    for (const TimelineRow& row : m_rows) {
        if (row.todo && row.todo->id == id)
            return row.todo;
    }
    return std::nullopt;
}

void TimelineListModel::assign(QList<TimelineRow> rows)
{
    replace(0, m_rows.size(), std::move(rows));
}

void TimelineListModel::assignDays(const QList<QDate>& days, const QList<TimelineRow>& rows)
{
    const auto byDate = [](const TimelineRow& row, QDate date) { return row.date < date; };
    for (const QDate& date : days) {
        const auto first = std::lower_bound(rows.cbegin(), rows.cend(), date, byDate);
        auto last = first;
        while (last != rows.cend() && last->date == date)
            ++last;
        const auto from = std::lower_bound(m_rows.cbegin(), m_rows.cend(), date, byDate);
        auto to = from;
        while (to != m_rows.cend() && to->date == date)
            ++to;
        replace(from - m_rows.cbegin(), to - m_rows.cbegin(), QList<TimelineRow>(first, last));
    }
}

// The rows are swept top down: placed rows lie above the sweep, the old rows not yet placed
// below it, then the rows below the span. Days are compared by date; a day shown before and
// after keeps its header, and its to-dos are matched by id.
void TimelineListModel::replace(qsizetype spanStart, qsizetype spanEnd, QList<TimelineRow> rows)
{
    const int countBefore = count();
    m_changed.clear();
    m_tail =
        QList<TimelineRow>(std::make_move_iterator(m_rows.begin() + spanEnd), std::make_move_iterator(m_rows.end()));
    m_pending.assign(std::make_move_iterator(m_rows.begin() + spanStart),
                     std::make_move_iterator(m_rows.begin() + spanEnd));
    m_rows.resize(spanStart);
    // Rows for an empty list with nothing to compare against are taken whole by insert.
    if (!m_rows.isEmpty() || !m_pending.empty())
        m_rows.reserve(spanStart + rows.size() + m_tail.size());

    for (qsizetype from = 0; from < rows.size() || !m_pending.empty();) {
        if (m_pending.empty()) {
            insert(rows, from, rows.size());
            break;
        }
        if (from == rows.size()) {
            removePending(qsizetype(m_pending.size()));
            break;
        }
        const QDate shown = m_pending.front().date;
        const QDate next = rows.at(from).date;
        if (next < shown) {
            qsizetype to = from;
            while (to < rows.size() && rows.at(to).date < shown)
                ++to;
            insert(rows, from, to);
            from = to;
        } else if (shown < next) {
            qsizetype going = 0;
            while (going < qsizetype(m_pending.size()) && m_pending[going].date < next)
                ++going;
            removePending(going);
        } else {
            qsizetype to = from + 1;
            while (to < rows.size() && rows.at(to).date == next)
                ++to;
            place(0, std::move(rows[from]));
            assignDay(rows, from + 1, to);
            from = to;
        }
    }

    m_rows.append(std::move(m_tail));
    m_tail.clear();

    for (qsizetype first = 0; first < m_changed.size();) {
        qsizetype last = first;
        while (last + 1 < m_changed.size() && m_changed.at(last + 1) == m_changed.at(last) + 1)
            ++last;
        emit dataChanged(index(int(m_changed.at(first))), index(int(m_changed.at(last))));
        first = last + 1;
    }
    m_changed.clear();
    if (count() != countBefore)
        emit countChanged();
}

void TimelineListModel::assignDay(QList<TimelineRow>& rows, qsizetype from, qsizetype to)
{
    const QDate date = rows.at(from - 1).date;
    qsizetype shown = 0;
    while (shown < qsizetype(m_pending.size()) && m_pending[shown].date == date && !m_pending[shown].isHeader())
        ++shown;

    // Each shown to-do keeps the row of a to-do with its id, the n-th of an id the n-th.
    QHash<QUuid, int> wanted;
    for (qsizetype at = from; at < to; ++at)
        ++wanted[rows.at(at).todo->id];
    for (qsizetype at = 0; at < shown;) {
        int& left = wanted[m_pending[at].todo->id];
        if (left > 0) {
            --left;
            ++at;
            continue;
        }
        const int first = int(m_rows.size() + at);
        beginRemoveRows({}, first, first);
        m_pending.erase(m_pending.begin() + at);
        endRemoveRows();
        --shown;
    }

    for (qsizetype at = from; at < to; ++at) {
        const QUuid id = rows.at(at).todo->id;
        qsizetype found = 0;
        while (found < shown && m_pending[found].todo->id != id)
            ++found;
        if (found == shown) {
            insert(rows, at, at + 1);
            continue;
        }
        place(found, std::move(rows[at]));
        --shown;
    }
}

void TimelineListModel::place(qsizetype at, TimelineRow&& values)
{
    const int placed = int(m_rows.size());
    const TimelineRow& old = m_pending[at];
    const bool changed = old.day != values.day || old.todo.has_value() != values.todo.has_value()
        || (old.todo && !TodoRow::showsTheSame(*old.todo, *values.todo));
    if (at > 0)
        beginMoveRows({}, placed + int(at), placed + int(at), {}, placed);
    m_rows.append(std::move(values));
    m_pending.erase(m_pending.begin() + at);
    if (at > 0)
        endMoveRows();
    if (changed)
        m_changed.append(placed);
}

void TimelineListModel::insert(QList<TimelineRow>& rows, qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(to - from) - 1);
    // Every row into an empty list with no old rows left (a first load): taken whole, not
    // moved row by row.
    if (m_rows.isEmpty() && m_pending.empty() && from == 0 && to == rows.size()) {
        m_rows.swap(rows);
    } else {
        for (qsizetype at = from; at < to; ++at)
            m_rows.append(std::move(rows[at]));
    }
    endInsertRows();
}

void TimelineListModel::removePending(qsizetype count)
{
    if (count == 0)
        return;
    const int first = int(m_rows.size());
    beginRemoveRows({}, first, first + int(count) - 1);
    m_pending.erase(m_pending.begin(), m_pending.begin() + count);
    endRemoveRows();
}
