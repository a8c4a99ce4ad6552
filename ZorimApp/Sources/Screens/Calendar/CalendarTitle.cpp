#include "CalendarTitle.h"

#include "Common/Localized.h"

QString CalendarTitle::text(const QDateTime& date, DateGenerateHelper::DateGenerateType type, int weekNumber)
{
    const QString month = localizedDate(QStringLiteral("calendar_month_title"), date).toUpper();
    if (type == DateGenerateHelper::DateGenerateType::monthly)
        return month;
    return month + QLatin1Char(' ') + weekNumberText(weekNumber);
}

QString CalendarTitle::weekNumberText(int weekNumber)
{
    // A week of the month is one of six; each language writes them in its table ("3rd", "3주").
    return localized(QStringLiteral("calendar_week_of_month_%1").arg(weekNumber));
}
