#include "CalendarWeekdays.h"

QList<int> CalendarWeekdays::ordered(bool startsOnMonday)
{
    QList<int> result;
    for (int i = 0; i < 7; ++i)
        result.append((i + (startsOnMonday ? 1 : 0)) % 7);
    return result;
}

QString CalendarWeekdays::label(int weekDay)
{
    const std::optional<WeekDay> day = weekDayFromRawValue(weekDay);
    return day ? localizedStirng(*day) : QString();
}
