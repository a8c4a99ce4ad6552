/*
 * Gives each newly built page a random id, which enters its hash.
 */
#include "CalendarMonthModel.h"

CalendarMonthModel::CalendarMonthModel(qint64 index, QList<CalendarWeekModel> weekModels)
    : m_id(QUuid::createUuid())
    , m_index(index)
    , m_weekModels(std::move(weekModels))
{
}

// setIndex changes the hash, so do not renumber a page used as a key.
size_t qHash(const CalendarMonthModel& model, size_t seed) noexcept
{
    return qHashMulti(seed, model.id(), model.index(), model.weekModels());
}
