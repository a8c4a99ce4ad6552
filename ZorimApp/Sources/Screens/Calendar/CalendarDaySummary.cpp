/*
 * Counts dated to-dos per day while constructing, so that each lookup is a single hash access.
 */
#include "CalendarDaySummary.h"

#include "Common/Date.h"
#include "Data/TodoDay.h"

CalendarDaySummaries::CalendarDaySummaries(const QList<TodoModel>& todos)
{
    for (const TodoModel& todo : todos) {
        if (!todo.date)
            continue;
        // The first to-do of a day creates its entry with both counts at 0.
        CalendarDaySummary& day = m_days[TodoDay::of(todo)];
        if (todo.completed)
            ++day.completedCount;
        else
            ++day.todoCount;
    }
}

CalendarDaySummary CalendarDaySummaries::of(const QDateTime& date) const
{
    // A day without an entry yields zero counts.
    return m_days.value(Date::localDay(date));
}
