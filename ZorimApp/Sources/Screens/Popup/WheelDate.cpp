#include "WheelDate.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "LocalTimeZone.h"
#include "Common/Localized.h"

QDateTime WheelDate::compose(const QDateTime& start, int dayOffset, int hour, int minute, Components components)
{
    const QDateTime local = Platform::LocalTimeZone::of(start);
    const QDate day = local.date().addDays(components == Components::hourAndMinute ? 0 : dayOffset);
    const QTime time = components == Components::date ? local.time() : QTime(hour, minute);
    return Platform::LocalTimeZone::at(day, time, local.isDaylightTime());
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
    return static_cast<int>(Platform::LocalTimeZone::of(start).date().daysTo(Platform::LocalTimeZone::of(day).date()));
}

QString WheelDate::dayTitle(const QDateTime& start, int dayOffset)
{
    const QDate day = Platform::LocalTimeZone::of(start).date().addDays(dayOffset);
    const bool isThisYear = day.year() == Platform::LocalTimeZone::of(Clock::now()).date().year();
    const QString format = isThisYear ? QStringLiteral("popup_date_picker_day_format")
                                      : QStringLiteral("popup_date_picker_day_year_format");
    return contentLocale().toString(day, localized(format));
}
