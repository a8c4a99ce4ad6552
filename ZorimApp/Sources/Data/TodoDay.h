#pragma once

#include "TodoModel.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

// The calendar day of a today to-do, the same on every machine and after a change of zone:
// the day of its date in the zone it was planned in, or in the local zone for a to-do stored
// without one (see Platform::ZonedDay, which the store's lists tell days by too).
namespace TodoDay {

// The zone a to-do made here now is planned in.
ZORIM_APP_EXPORT QString plannedZone();
// The zone a to-do's days are told in.
ZORIM_APP_EXPORT QTimeZone zoneOf(const TodoModel& todo);
// The invalid date for a to-do without a date.
ZORIM_APP_EXPORT QDate of(const std::optional<QDateTime>& date, const std::optional<QString>& zone);
ZORIM_APP_EXPORT QDate of(const TodoModel& todo);
// The day a date chosen here names: its day in this zone, as the calendar showed it.
ZORIM_APP_EXPORT QDate chosen(const std::optional<QDateTime>& date);
// The moment a day chosen for a to-do is written as: that day's start in its zone.
ZORIM_APP_EXPORT QDateTime startOf(QDate day, const std::optional<QString>& zone);
// A date chosen here for a to-do planned in the zone: the same moment where that is this
// machine's zone, else the start of the day chosen, in the to-do's zone.
ZORIM_APP_EXPORT std::optional<QDateTime> chosenFor(const std::optional<QDateTime>& date,
                                                    const std::optional<QString>& zone);
// The same clock time a number of days later on the calendar of the to-do's zone.
ZORIM_APP_EXPORT QDateTime daysLater(const QDateTime& date, const std::optional<QString>& zone, qint64 days);

} // namespace TodoDay
