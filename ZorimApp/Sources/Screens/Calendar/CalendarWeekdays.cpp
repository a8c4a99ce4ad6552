#include "CalendarWeekdays.h"

int CalendarWeekdays::at(bool startsOnMonday, int column)
{
    return (column + (startsOnMonday ? 1 : 0)) % 7;
}

QString CalendarWeekdays::label(int weekDay)
{
    const std::optional<WeekDay> day = weekDayFromRawValue(weekDay);
    return day ? localizedStirng(*day) : QString();
}
