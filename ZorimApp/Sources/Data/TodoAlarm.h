#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <optional>

// A to-do's alarm is a clock time: the date and time its moment shows in the zone the to-do
// was planned in (see TodoDay), rung at that date and time on the clock of wherever the
// machine is, and shown so.
namespace TodoAlarm {

// The moment the alarm rings here, in local time; none without an alarm.
ZORIM_APP_EXPORT std::optional<QDateTime> clock(const TodoModel& todo);
// The moment to store for an alarm chosen here at `chosen`: the same clock time in the
// to-do's zone.
ZORIM_APP_EXPORT QDateTime stored(const TodoModel& todo, const QDateTime& chosen);

} // namespace TodoAlarm
