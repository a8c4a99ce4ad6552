#pragma once

#include "Common/CalendarWeekModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>

// The whole month grid of a date's month, for the week number and the date-select sheet.
class ZORIM_APP_EXPORT CalendarMonthCacheStore
{
public:
    CalendarMonthCacheStore() = delete;

    // All six rows, none dropped.
    static QList<CalendarWeekModel> monthModel(const QDateTime& date, bool needsMondayStart);
};
