#include "TimelineDays.h"

#include "Common/Date.h"
#include "Common/LocalTimeZone.h"

#include <algorithm>
#include <vector>

TimelineDays TimelineDays::group(QList<TodoModel> todos, const QDateTime& startOfToday)
{
    const QTimeZone zone = LocalTimeZone::current();
    struct Dated
    {
        QDate date;
        qsizetype position;
    };
    std::vector<Dated> dated;
    dated.reserve(todos.size());
    TimelineDays days;
    std::optional<qsizetype> upcoming;
    for (qsizetype position = 0; position < todos.size(); ++position) {
        const TodoModel& todo = todos.at(position);
        if (!todo.date || !todo.date->isValid())
            continue;
        const QDate date = todo.date->toTimeZone(zone).date();
        dated.push_back({date, position});
        Count& count = days.months[monthKey(date)];
        ++count.total;
        if (todo.completed)
            ++count.done;
        // Of equal dates the one read first, the lower index.
        if (*todo.date >= startOfToday && (!upcoming || *todo.date < *todos.at(*upcoming).date))
            upcoming = position;
    }
    if (upcoming)
        days.upcomingDay = todos.at(*upcoming).date->toTimeZone(zone).date();

    // Within a day the read order stays: by index.
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    days.rows.reserve(qsizetype(dated.size()));
    QDateTime start;
    for (const Dated& entry : dated) {
        if (days.rows.isEmpty() || days.rows.constLast().date != entry.date) {
            start = Date::startOfDay(entry.date);
            days.rows.append(TimelineRow{.date = entry.date, .day = start, .todo = std::nullopt});
        }
        days.rows.append(TimelineRow{.date = entry.date, .day = start, .todo = std::move(todos[entry.position])});
    }
    return days;
}
