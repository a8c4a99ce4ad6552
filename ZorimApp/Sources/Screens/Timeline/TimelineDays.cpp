#include "TimelineDays.h"

#include "Common/Date.h"
#include "Common/ZoneOffsets.h"
#include "Data/TodoDay.h"
#include "Data/TodoFetch.h"

#include <algorithm>
#include <limits>
#include <vector>

TimelineDays TimelineDays::group(QList<TodoModel> todos)
{
    // One sort puts the to-dos in their days and each day in read order, packed so that
    // comparing does not chase the records.
    struct Placed
    {
        qint64 day;
        TodoFetch::ReadOrder order;
        qsizetype position;

        auto operator<=>(const Placed&) const = default;
    };
    const auto isDated = [](const TodoModel& todo) { return todo.date && todo.date->isValid(); };
    qint64 first = std::numeric_limits<qint64>::max();
    qint64 last = std::numeric_limits<qint64>::min();
    for (const TodoModel& todo : std::as_const(todos)) {
        if (isDated(todo)) {
            first = std::min(first, todo.date->toMSecsSinceEpoch());
            last = std::max(last, todo.date->toMSecsSinceEpoch());
        }
    }
    if (first > last)
        return {};
    // Each zone's offsets over the span, read once rather than for each to-do: a to-do's day
    // is told in the zone it was planned in (see TodoDay).
    QHash<QString, ZoneOffsets> offsets;
    const auto dayOf = [&](const TodoModel& todo) {
        auto zone = offsets.find(todo.timeZoneOrEmpty());
        if (zone == offsets.end())
            zone = offsets.insert(todo.timeZoneOrEmpty(),
                                  ZoneOffsets(TodoDay::zoneOf(todo), QDateTime::fromMSecsSinceEpoch(first, Qt::UTC),
                                              QDateTime::fromMSecsSinceEpoch(last, Qt::UTC)));
        return zone->dateOf(*todo.date);
    };
    std::vector<Placed> placed;
    placed.reserve(size_t(todos.size()));
    for (qsizetype position = 0; position < todos.size(); ++position) {
        const TodoModel& todo = std::as_const(todos).at(position);
        if (isDated(todo))
            placed.push_back({dayOf(todo).toJulianDay(), TodoFetch::ReadOrder::of(todo), position});
    }
    std::sort(placed.begin(), placed.end());

    // A header for each day: the list is made once at its final size.
    qsizetype rowCount = qsizetype(placed.size());
    for (size_t at = 0; at < placed.size(); ++at) {
        if (at == 0 || placed[at].day != placed[at - 1].day)
            ++rowCount;
    }
    TimelineDays days;
    days.rows.reserve(rowCount);
    QDate date;
    QDateTime start;
    for (const Placed& entry : placed) {
        if (days.rows.isEmpty() || date.toJulianDay() != entry.day) {
            date = QDate::fromJulianDay(entry.day);
            start = Date::startOfDay(date);
            days.rows.append(TimelineRow{.date = date, .day = start, .todo = std::nullopt});
        }
        days.rows.append(TimelineRow{.date = date, .day = start, .todo = std::move(todos[entry.position])});
    }
    days.months = countMonths(days.rows);
    return days;
}

QHash<int, TimelineDays::Count> TimelineDays::countMonths(const QList<TimelineRow>& rows)
{
    QHash<int, Count> months;
    Count* count = nullptr;
    int countedMonth = -1;
    for (const TimelineRow& row : rows) {
        // Rows come by day, so the month changes only at a header.
        if (row.isHeader()) {
            const int month = monthKey(row.date);
            if (month != countedMonth) {
                count = &months[month];
                countedMonth = month;
            }
            continue;
        }
        ++count->total;
        if (row.todo->completed)
            ++count->done;
    }
    return months;
}
