/*
 * Converts weekdays to and from raw numbers, labels and JSON. The range checks and the label table
 * rely on the enum running without gaps from Sunday = 0 to Saturday = 6, so a change there must be
 * carried through here.
 */
#include "WeekDay.h"

#include "Localized.h"

#include <cmath>

std::optional<WeekDay> weekDayFromRawValue(qint64 rawValue)
{
    if (rawValue < 0 || rawValue > 6)
        return std::nullopt;
    return static_cast<WeekDay>(rawValue);
}

const QList<WeekDay>& allWeekDays()
{
    static const QList<WeekDay> cases = {
        WeekDay::sunday,   WeekDay::monday, WeekDay::tuesday,  WeekDay::wednesday,
        WeekDay::thursday, WeekDay::friday, WeekDay::saturday,
    };
    return cases;
}

QString localizedStirng(WeekDay weekDay)
{
    // Indexed by raw value, so the keys must stay in the enum's order.
    static const char* const keys[] = {
        "calendar_sunday",   "calendar_monday", "calendar_tuesday",  "calendar_wednesday",
        "calendar_thursday", "calendar_friday", "calendar_saturday",
    };
    return localized(QLatin1String(keys[rawValue(weekDay)]));
}

QJsonValue toJson(WeekDay weekDay)
{
    return QJsonValue(rawValue(weekDay));
}

std::optional<WeekDay> weekDayFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles: 3.0 passes and 3.5 is refused. The range is checked before
    // the cast, which is undefined for a double that the integer cannot hold.
    if (std::trunc(number) != number || number < 0 || number > 6)
        return std::nullopt;
    return weekDayFromRawValue(static_cast<qint64>(number));
}
