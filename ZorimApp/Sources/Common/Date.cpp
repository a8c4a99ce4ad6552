/*
 * Converts each instant to local time first, then works on its calendar day or clock time. Day and
 * month shifts change the date and rebuild the instant through at(), while hour and minute shifts
 * add elapsed seconds. Day and month boundaries go through fromComponents, and its empty result
 * becomes Clock::now() in orNow.
 */
#include "Date.h"

#include "Clock.h"
#include "LocalTimeZone.h"

#include <limits>

namespace {

// The same wall-clock time on the day that `shift` makes of the date's local day.
template<typename Shift>
QDateTime onShiftedDay(const QDateTime& date, Shift shift)
{
    const QDateTime local = Platform::LocalTimeZone::of(date);
    // An invalid date never reaches the shift; the null day leads to the fallback below.
    const QDate day = local.isValid() ? shift(local.date()) : QDate();
    if (!day.isValid())
        return Clock::now();
    // Of a time shown twice, the one on the side of the clock change the date was on.
    return Date::at(day, local.time(), local.isDaylightTime());
}

QDateTime orNow(const QDateTime& date)
{
    return date.isValid() ? date : Clock::now();
}

// Reads the clock only when needed: value_or would read it, and the time zone, every time.
QDateTime orNow(const std::optional<QDateTime>& date)
{
    return date ? *date : Clock::now();
}

} // namespace

namespace Date {

QDate localDay(const QDateTime& date)
{
    return Platform::LocalTimeZone::of(date).date();
}

QTime localTime(const QDateTime& date)
{
    return Platform::LocalTimeZone::of(date).time();
}

qint64 year(const QDateTime& date)
{
    return localDay(date).year();
}
qint64 month(const QDateTime& date)
{
    return localDay(date).month();
}
qint64 day(const QDateTime& date)
{
    return localDay(date).day();
}
qint64 hour(const QDateTime& date)
{
    return localTime(date).hour();
}
qint64 minute(const QDateTime& date)
{
    return localTime(date).minute();
}

// The remainder turns Qt's Sunday, 7, into 0 and so into 1; Monday goes from 1 to 2 and Saturday
// from 6 to 7.
qint64 weekday(const QDateTime& date)
{
    // Qt counts Monday 1 to Sunday 7.
    return localDay(date).dayOfWeek() % 7 + 1;
}

bool isDaylightTime(const QDateTime& date)
{
    return Platform::LocalTimeZone::of(date).isDaylightTime();
}

QDateTime at(QDate day, QTime time, bool preferDaylight)
{
    return Platform::LocalTimeZone::at(day, time, preferDaylight);
}

QDateTime addMonth(const QDateTime& date, qint64 months)
{
    // QDate::addMonths takes an int, so a larger count must be stopped before the cast.
    if (months < std::numeric_limits<int>::min() || months > std::numeric_limits<int>::max())
        return Clock::now();
    // One month after 31 January is 28 February, or 29 in a leap year.
    return onShiftedDay(date, [months](QDate day) { return day.addMonths(static_cast<int>(months)); });
}

QDateTime addDay(const QDateTime& date, qint64 days)
{
    return onShiftedDay(date, [days](QDate day) { return day.addDays(days); });
}

QDateTime addHour(const QDateTime& date, qint64 hours)
{
    return addMinute(date, hours * 60);
}

QDateTime addMinute(const QDateTime& date, qint64 minutes)
{
    // This moves along real time, so across a clock change the wall clock can differ by more or
    // less than the minutes added.
    return orNow(Platform::LocalTimeZone::of(date).addSecs(minutes * 60));
}

bool isSameDay(const QDateTime& date, const QDateTime& other)
{
    return localDay(date) == localDay(other);
}

qint64 dayDiff(const QDateTime& date, const QDateTime& other)
{
    const QDate from = localDay(date);
    const QDate to = localDay(other);
    if (!from.isValid() || !to.isValid())
        return 0;
    // From 23:59 on the 1st to 00:01 on the 2nd is 1; the result is negative when other is
    // earlier.
    return from.daysTo(to);
}

std::optional<QDateTime> fromComponents(qint64 year, qint64 month, qint64 day)
{
    // The ranges are checked on the 64-bit values, since the casts below could turn a huge number
    // into a plausible one.
    if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max() || month < 1 || month > 12
        || day < 1 || day > 31)
        return std::nullopt;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    // Catches days the month lacks, such as 30 February, which pass the range check.
    if (!date.isValid())
        return std::nullopt;
    const QDateTime start = date.startOfDay(Platform::LocalTimeZone::current());
    if (!start.isValid())
        return std::nullopt;
    return start;
}

QDateTime startOfDay(QDate day)
{
    // An invalid day reads as 0, 0, 0, fails the month check and so gives now.
    return orNow(fromComponents(day.year(), day.month(), day.day()));
}

QDateTime startOfDay(const QDateTime& date)
{
    return startOfDay(localDay(date));
}

QDateTime startOfNextDay(const QDateTime& date)
{
    const QDate day = localDay(date);
    return startOfDay(day.isValid() ? day.addDays(1) : day);
}

QDateTime startOfMonth(const QDateTime& date)
{
    const QDate local = localDay(date);
    return orNow(fromComponents(local.year(), local.month(), 1));
}

QDateTime endOfMonth(const QDateTime& date)
{
    const QDate first = localDay(startOfMonth(date));
    // Stepping back from the next month's first day finds the length: 1 February 2024 goes to 1
    // March, then 29 February. An invalid date gives the current month's end, as startOfMonth has
    // already fallen back to now.
    const QDate last = first.addMonths(1).addDays(-1);
    return orNow(fromComponents(last.year(), last.month(), last.day()));
}

} // namespace Date
