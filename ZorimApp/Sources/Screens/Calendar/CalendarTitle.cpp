#include "CalendarTitle.h"

#include "Common/ContentLanguage.h"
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
    const QString number = QString::number(weekNumber);
    if (currentContentLanguage() == ContentLanguage::ko)
        return number + QStringLiteral("주");
    switch (weekNumber) {
    case 1:
        return number + QStringLiteral("st");
    case 2:
        return number + QStringLiteral("nd");
    case 3:
        return number + QStringLiteral("rd");
    default:
        return number + QStringLiteral("th");
    }
}
