#pragma once

#include "Month.h"
#include "MonthState.h"
#include "WeekDay.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// One cell of the calendar grid. Every creation makes a new identity, so two
// cells created separately are never equal; a copy is equal to its source.
class ZORIM_APP_EXPORT CalendarDayModel
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDayModel)
    Q_PROPERTY(QUuid id READ id)
    Q_PROPERTY(qint64 year READ year)
    Q_PROPERTY(MonthValues::Month month READ month)
    Q_PROPERTY(WeekDayValues::WeekDay weekDay READ weekDay)
    // QML reads the day of the month as an int, the linter knowing no 64-bit type.
    Q_PROPERTY(int day READ day)
    Q_PROPERTY(MonthStateValues::MonthState monthState READ monthState)
    Q_PROPERTY(bool isCurrentMonth READ isCurrentMonth)
    Q_PROPERTY(bool isToday READ isToday)
    Q_PROPERTY(QDateTime asDate READ asDate)

public:
    // An empty cell, for QML's value type only.
    CalendarDayModel();
    CalendarDayModel(qint64 year, Month month, WeekDay weekDay, qint64 day, MonthState monthState);

    QUuid id() const { return m_id; }
    qint64 year() const { return m_year; }
    Month month() const { return m_month; }
    WeekDay weekDay() const { return m_weekDay; }
    qint64 day() const { return m_day; }
    MonthState monthState() const { return m_monthState; }

    bool isCurrentMonth() const { return m_monthState == MonthState::current; }
    // Whether the cell's year, month and day are those of now; weekday and state do not count.
    bool isToday() const;
    // 00:00 of the cell's day, or now when there is no such day.
    QDateTime asDate() const;

    bool operator==(const CalendarDayModel&) const = default;

private:
    QUuid m_id;
    qint64 m_year;
    Month m_month;
    WeekDay m_weekDay;
    qint64 m_day;
    MonthState m_monthState;
};

ZORIM_APP_EXPORT size_t qHash(const CalendarDayModel& model, size_t seed = 0) noexcept;
