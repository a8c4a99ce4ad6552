#pragma once

#include "CalendarWeekModel.h"
#include "ZorimAppExport.h"

#include <QList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One page of the calendar: its rows from top to bottom, and its position among
// the pages shown together.
class ZORIM_APP_EXPORT CalendarMonthModel
{
    Q_GADGET
    QML_VALUE_TYPE(calendarMonthModel)
    Q_PROPERTY(QUuid id READ id)
    Q_PROPERTY(qint64 index READ index)
    Q_PROPERTY(QList<CalendarWeekModel> weekModels READ weekModels)

public:
    // An empty page, for QML's value type only.
    CalendarMonthModel()
        : CalendarMonthModel(0, QList<CalendarWeekModel>())
    {
    }
    CalendarMonthModel(qint64 index, QList<CalendarWeekModel> weekModels);

    QUuid id() const { return m_id; }
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }
    const QList<CalendarWeekModel>& weekModels() const { return m_weekModels; }

    bool operator==(const CalendarMonthModel&) const = default;

private:
    QUuid m_id;
    qint64 m_index;
    QList<CalendarWeekModel> m_weekModels;
};

ZORIM_APP_EXPORT size_t qHash(const CalendarMonthModel& model, size_t seed = 0) noexcept;
