/*
 * Translates between moments and the columns of a date wheel, by local day and wall clock.
 * compose() turns columns into a moment, while hour(), minute() and dayOffset() read them back
 * from one.
 */
#include "WheelDate.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"

QDateTime WheelDate::compose(const QDateTime& start, int dayOffset, int hour, int minute, Components components)
{
    // Adding calendar days keeps the count right across days of 23 or 25 hours. A wheel without a
    // day column ignores the offset.
    const QDate day = Date::localDay(start).addDays(components == Components::hourAndMinute ? 0 : dayOffset);
    const QTime time = components == Components::date ? Date::localTime(start) : QTime(hour, minute);
    return Date::at(day, time, Date::isDaylightTime(start));
}

int WheelDate::hour(const QDateTime& date)
{
    return static_cast<int>(Date::hour(date));
}

int WheelDate::minute(const QDateTime& date)
{
    return static_cast<int>(Date::minute(date));
}

int WheelDate::dayOffset(const QDateTime& start, const QDateTime& day)
{
    // From 1 May 23:50 to 2 May 00:10 gives 1, and an earlier day gives a negative count.
    return static_cast<int>(Date::localDay(start).daysTo(Date::localDay(day)));
}

QString WheelDate::dayTitle(const QDateTime& start, int dayOffset)
{
    const QDate day = Date::localDay(start).addDays(dayOffset);
    // Compared with the present year rather than with that of `start`.
    const bool isThisYear = day.year() == Date::year(Clock::now());
    const QString format = isThisYear ? QStringLiteral("popup_date_picker_day_format")
                                      : QStringLiteral("popup_date_picker_day_year_format");
    return contentLocale().toString(day, localized(format));
}
