#include "DateGenerateHelper.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "LocalTimeZone.h"
#include "Common/Localized.h"

namespace {

int weekdayIndex(QDate day)
{
    // Qt counts Monday 1 to Sunday 7; the records count Sunday 0 to Saturday 6.
    return day.dayOfWeek() % 7;
}

QDateTime firstDateOfWeek(const QDateTime& date)
{
    return Date::addDay(date, -(Date::weekday(date) - 1));
}

CalendarDayModel dayModel(QDate day, MonthState state)
{
    return CalendarDayModel(day.year(), *monthFromRawValue(day.month()), *weekDayFromRawValue(weekdayIndex(day)),
                            day.day(), state);
}

// Consecutive days from the first, cut into rows of seven; each day's state relative to `month`.
QList<CalendarWeekModel> rows(QDate first, int count, QDate month)
{
    QList<CalendarWeekModel> result;
    QList<CalendarDayModel> row;
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(i);
        const int offset = (day.year() - month.year()) * 12 + day.month() - month.month();
        row.append(dayModel(day, offset < 0 ? MonthState::prev : offset == 0 ? MonthState::current : MonthState::next));
        if (row.size() == 7) {
            result.append(CalendarWeekModel(row));
            row.clear();
        }
    }
    return result;
}

} // namespace

DateGenerateHelper::DateGenerateHelper(const QDateTime& date, DateGenerateType generatorType, bool needsStartMonday)
    : m_generatorType(generatorType)
    , m_needsStartMonday(needsStartMonday)
    , m_date(generatorType == DateGenerateType::weekly ? firstDateOfWeek(date) : date)
{
}

QList<CalendarWeekModel> DateGenerateHelper::make() const
{
    return m_generatorType == DateGenerateType::weekly ? makeWeeklyDayModel() : makeMonthlyDayModel();
}

QList<CalendarWeekModel> DateGenerateHelper::makeWeeklyDayModel() const
{
    // With the week starting on Monday the row runs from the Monday after the anchor Sunday.
    QDate sunday = Platform::LocalTimeZone::of(m_date).date();
    if (!sunday.isValid())
        sunday = Platform::LocalTimeZone::of(Clock::now()).date();
    return rows(sunday.addDays(m_needsStartMonday ? 1 : 0), maxDateCount(), sunday);
}

QList<CalendarWeekModel> DateGenerateHelper::makeMonthlyDayModel() const
{
    QDate anchor = Platform::LocalTimeZone::of(m_date).date();
    if (!anchor.isValid())
        anchor = Platform::LocalTimeZone::of(Clock::now()).date();
    const QDate first(anchor.year(), anchor.month(), 1);
    const int leadingCount = (weekdayIndex(first) - (m_needsStartMonday ? 1 : 0) + 7) % 7;
    return rows(first.addDays(-leadingCount), maxDateCount(), first);
}

int DateGenerateHelper::maxCount(DateGenerateType type)
{
    return type == DateGenerateType::weekly ? 7 : 42;
}

QString DateGenerateHelper::rawValue(DateGenerateType type)
{
    return type == DateGenerateType::weekly ? QStringLiteral("Weekly") : QStringLiteral("Monthly");
}

std::optional<DateGenerateHelper::DateGenerateType> DateGenerateHelper::fromRawValue(const QString& rawValue)
{
    for (DateGenerateType type : allCases()) {
        if (DateGenerateHelper::rawValue(type) == rawValue)
            return type;
    }
    return std::nullopt;
}

QString DateGenerateHelper::localized(DateGenerateType type)
{
    return ::localized(type == DateGenerateType::weekly ? QStringLiteral("calendar_display_type_week")
                                                        : QStringLiteral("calendar_display_type_month"));
}

const QList<DateGenerateHelper::DateGenerateType>& DateGenerateHelper::allCases()
{
    static const QList<DateGenerateType> cases{DateGenerateType::weekly, DateGenerateType::monthly};
    return cases;
}
