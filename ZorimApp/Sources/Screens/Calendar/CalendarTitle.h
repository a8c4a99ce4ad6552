#pragma once

#include "Common/DateGenerateHelper.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QString>

// The calendar's title: the shown month in the language's own pattern, upper case, and in
// the week strip also the week of the month as the language's table writes it ("3rd").
class ZORIM_APP_EXPORT CalendarTitle
{
public:
    CalendarTitle() = delete;

    static QString text(const QDateTime& date, DateGenerateHelper::DateGenerateType type, int weekNumber);
    static QString weekNumberText(int weekNumber);
};
