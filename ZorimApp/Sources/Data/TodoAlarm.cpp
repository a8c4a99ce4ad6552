/*
 * Moves an alarm between the to-do's zone and the machine's by keeping the clock time and changing
 * the moment.
 */
#include "TodoAlarm.h"

#include "LocalTimeZone.h"
#include "ZonedDay.h"

namespace TodoAlarm {

std::optional<QDateTime> clock(const TodoModel& todo)
{
    const auto alarm = todo.alarmDate();
    if (!alarm)
        return std::nullopt;
    const QTimeZone zone = Platform::ZonedDay::zone(todo.timeZoneOrEmpty());
    const QDateTime shown = alarm->toTimeZone(zone);
    return Platform::LocalTimeZone::at(shown.date(), shown.time(), zone.isDaylightTime(*alarm));
}

QDateTime stored(const TodoModel& todo, const QDateTime& chosen)
{
    const QDateTime local = Platform::LocalTimeZone::of(chosen);
    const QTimeZone zone = Platform::ZonedDay::zone(todo.timeZoneOrEmpty());
    // Chosen as 07:00 in Berlin for a Tokyo to-do, it is stored as 07:00 Tokyo time, 23:00 the
    // evening before in a Berlin winter.
    return QDateTime(local.date(), local.time(), zone).toTimeZone(Platform::LocalTimeZone::current());
}

} // namespace TodoAlarm
