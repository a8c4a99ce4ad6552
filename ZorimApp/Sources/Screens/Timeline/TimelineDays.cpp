#include "TimelineDays.h"

#include "Common/Date.h"
#include "Common/LocalTimeZone.h"

#include <algorithm>
#include <vector>

TimelineDays TimelineDays::group(QList<TodoModel> todos)
{
    const QTimeZone zone = LocalTimeZone::current();
    struct Dated
    {
        QDate date;
        qsizetype position;
    };
    std::vector<Dated> dated;
    dated.reserve(todos.size());
    for (qsizetype position = 0; position < todos.size(); ++position) {
        const TodoModel& todo = std::as_const(todos).at(position);
        if (todo.date && todo.date->isValid())
            dated.push_back({todo.date->toTimeZone(zone).date(), position});
    }

    // Within a day the read order stays: by index.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    // A header for each day: the list is made once at its final size.
    qsizetype rowCount = qsizetype(dated.size());
    for (size_t at = 0; at < dated.size(); ++at) {
        if (at == 0 || dated[at].date != dated[at - 1].date)
            ++rowCount;
    }
    TimelineDays days;
    days.rows.reserve(rowCount);
    QDateTime start;
    for (const Dated& entry : dated) {
        if (days.rows.isEmpty() || days.rows.constLast().date != entry.date) {
            start = Date::startOfDay(entry.date);
            days.rows.append(TimelineRow{.date = entry.date, .day = start, .todo = std::nullopt});
        }
        days.rows.append(TimelineRow{.date = entry.date, .day = start, .todo = std::move(todos[entry.position])});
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
