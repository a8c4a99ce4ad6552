#pragma once

#include "CalendarDayModel.h"
#include "ZorimAppExport.h"

#include <QList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One row of the calendar grid, its cells from left to right.
class ZORIM_APP_EXPORT CalendarWeekModel
{
    Q_GADGET
    QML_VALUE_TYPE(calendarWeekModel)
    Q_PROPERTY(QUuid id READ id)
    Q_PROPERTY(QList<CalendarDayModel> dayModels READ dayModels)

public:
    // An empty row, for QML's value type only.
    CalendarWeekModel()
        : CalendarWeekModel(QList<CalendarDayModel>())
    {
    }
    explicit CalendarWeekModel(QList<CalendarDayModel> dayModels);

    QUuid id() const { return m_id; }
    const QList<CalendarDayModel>& dayModels() const { return m_dayModels; }
    void setDayModels(QList<CalendarDayModel> dayModels) { m_dayModels = std::move(dayModels); }

    // Whether any cell lies in the page's own month.
    bool hasCurrentMonth() const;

    bool operator==(const CalendarWeekModel&) const = default;

private:
    QUuid m_id;
    QList<CalendarDayModel> m_dayModels;
};

ZORIM_APP_EXPORT size_t qHash(const CalendarWeekModel& model, size_t seed = 0) noexcept;
