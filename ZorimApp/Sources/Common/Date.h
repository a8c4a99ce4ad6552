#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <optional>

// Calendar arithmetic on instants, always in the Gregorian calendar and the local
// time zone as LocalTimeZone holds it. Days are calendar days, never 86,400 s. An
// operation that cannot form a date answers Clock::now().
namespace Date {

// The calendar day the instant falls on.
ZORIM_APP_EXPORT QDate localDay(const QDateTime& date);
// The wall-clock time the instant shows.
ZORIM_APP_EXPORT QTime localTime(const QDateTime& date);
ZORIM_APP_EXPORT qint64 year(const QDateTime& date);
ZORIM_APP_EXPORT qint64 month(const QDateTime& date);  // 1 to 12
ZORIM_APP_EXPORT qint64 day(const QDateTime& date);    // 1 to 31
ZORIM_APP_EXPORT qint64 hour(const QDateTime& date);   // 0 to 23
ZORIM_APP_EXPORT qint64 minute(const QDateTime& date); // 0 to 59
// 1 for Sunday to 7 for Saturday, whatever day the user's week starts on.
ZORIM_APP_EXPORT qint64 weekday(const QDateTime& date);
// Whether the local clock is on daylight saving time at the instant.
ZORIM_APP_EXPORT bool isDaylightTime(const QDateTime& date);

// The instant the local clock shows `time` on `day`: a time a clock change skips moves on by
// the skipped span; of a time shown twice, the one in daylight saving time when that is
// preferred, else the later one.
ZORIM_APP_EXPORT QDateTime at(QDate day, QTime time, bool preferDaylight);

// Shifts keep the wall-clock time; a month shift lands on the target month's
// last day when it lacks the day.
ZORIM_APP_EXPORT QDateTime addMonth(const QDateTime& date, qint64 months);
ZORIM_APP_EXPORT QDateTime addDay(const QDateTime& date, qint64 days);
ZORIM_APP_EXPORT QDateTime addHour(const QDateTime& date, qint64 hours);
ZORIM_APP_EXPORT QDateTime addMinute(const QDateTime& date, qint64 minutes);

ZORIM_APP_EXPORT bool isSameDay(const QDateTime& date, const QDateTime& other);
// Calendar days from date's day to other's day; the time of day never matters.
ZORIM_APP_EXPORT qint64 dayDiff(const QDateTime& date, const QDateTime& other);

// A day starts at its first moment: 00:00, or the end of a clock change that skips it.
ZORIM_APP_EXPORT QDateTime startOfDay(const QDateTime& date);
ZORIM_APP_EXPORT QDateTime startOfDay(QDate day);
// Where the date's day ends: the start of the next calendar day, whatever the day's length.
ZORIM_APP_EXPORT QDateTime startOfNextDay(const QDateTime& date);
ZORIM_APP_EXPORT QDateTime startOfMonth(const QDateTime& date);
// 00:00 of the month's last day, not its last moment.
ZORIM_APP_EXPORT QDateTime endOfMonth(const QDateTime& date);

// The start of a calendar day given by its numbers, or none when there is no such day.
ZORIM_APP_EXPORT std::optional<QDateTime> fromComponents(qint64 year, qint64 month, qint64 day);

} // namespace Date
