/*
 * Has DateGenerateHelper lay out the date's month; this class itself keeps nothing between calls.
 */
#include "CalendarMonthCacheStore.h"

#include "DateGenerateHelper.h"

QList<CalendarWeekModel> CalendarMonthCacheStore::monthModel(const QDateTime& date, bool needsMondayStart)
{
    return DateGenerateHelper(date, DateGenerateHelper::DateGenerateType::monthly, needsMondayStart).make();
}
