#include "CalendarDaySummary.h"

#include "Common/LocalTimeZone.h"

CalendarDaySummaries::CalendarDaySummaries(const QList<TodoModel>& todos)
{
    for (const TodoModel& todo : todos) {
        if (!todo.date)
            continue;
        CalendarDaySummary& day = m_days[LocalTimeZone::of(*todo.date).date()];
        if (todo.completed)
            ++day.completedCount;
        else
            ++day.todoCount;
    }
}

CalendarDaySummary CalendarDaySummaries::of(const QDateTime& date) const
{
    return m_days.value(LocalTimeZone::of(date).date());
}
