/*
 * Builds calendar cells with a fresh id each and compares or converts them through Clock and Date.
 */
#include "CalendarDayModel.h"

#include "Clock.h"
#include "Date.h"

CalendarDayModel::CalendarDayModel()
    : CalendarDayModel(1, Month::january, WeekDay::sunday, 1, MonthState::current)
{
}

CalendarDayModel::CalendarDayModel(qint64 year, Month month, WeekDay weekDay, qint64 day, MonthState monthState)
    : m_id(QUuid::createUuid())
    , m_year(year)
    , m_month(month)
    , m_weekDay(weekDay)
    , m_day(day)
    , m_monthState(monthState)
{
}

bool CalendarDayModel::isToday() const
{
    // The clock is read once, so year, month and day come from the same moment even around
    // midnight.
    const QDateTime now = Clock::now();
    return m_year == Date::year(now) && rawValue(m_month) == Date::month(now) && m_day == Date::day(now);
}

QDateTime CalendarDayModel::asDate() const
{
    // A cell for 30 February, for example, gives now.
    return Date::fromComponents(m_year, rawValue(m_month), m_day).value_or(Clock::now());
}

size_t qHash(const CalendarDayModel& model, size_t seed) noexcept
{
    return qHashMulti(seed, model.id(), model.year(), model.month(), model.weekDay(), model.day(), model.monthState());
}
