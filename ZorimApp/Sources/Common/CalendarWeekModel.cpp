/*
 * Gives each newly built row a random id, which setDayModels leaves as it is.
 */
#include "CalendarWeekModel.h"

#include <algorithm>

CalendarWeekModel::CalendarWeekModel(QList<CalendarDayModel> dayModels)
    : m_id(QUuid::createUuid())
    , m_dayModels(std::move(dayModels))
{
}

// False for a row without cells.
bool CalendarWeekModel::hasCurrentMonth() const
{
    return std::any_of(m_dayModels.cbegin(), m_dayModels.cend(),
                       [](const CalendarDayModel& day) { return day.monthState() == MonthState::current; });
}

// Replacing the cells changes the hash.
size_t qHash(const CalendarWeekModel& model, size_t seed) noexcept
{
    return qHashMulti(seed, model.id(), model.dayModels());
}
