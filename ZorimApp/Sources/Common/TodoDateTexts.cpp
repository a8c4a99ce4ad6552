/*
 * Builds texts by choosing a localised format and filling in a day or a count. Each call asks
 * Clock::now() again, so a text already built does not change when the day does.
 */
#include "TodoDateTexts.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"

TodoDateTexts::TodoDateTexts(QObject* parent)
    : QObject(parent)
{
}

QString TodoDateTexts::headerTitle(const QDateTime& date) const
{
    const QString key = Date::isSameDay(Clock::now(), date) ? QStringLiteral("todo_list_today_section_title")
                                                            : QStringLiteral("todo_list_today_section_date_title");
    return localizedFormat(localized(key), {date.toString(QStringLiteral("M.dd"))});
}

QString TodoDateTexts::ddayCount(const QDateTime& ddayDate) const
{
    if (!ddayDate.isValid())
        return {};
    const qint64 days = Date::dayDiff(Clock::now(), ddayDate);
    // The day itself takes the second branch and gives "+0"; a day three days past has a
    // difference of -3 and gives "+3".
    const QString count = days > 0 ? QStringLiteral("-%1").arg(days) : QStringLiteral("+%1").arg(-days);
    return localizedFormat(localized(QStringLiteral("set_dday_count")), {count});
}
