#include "CalendarControl.h"

#include "Common/Clock.h"
#include "Common/Date.h"

CalendarControl::CalendarControl(QObject* parent)
    : QObject(parent)
    , m_currentSelectedDate(Clock::now())
{
}

void CalendarControl::changeCalendarExpand(bool isExpanded)
{
    const bool changes = m_isCalendarExpanded != isExpanded;
    m_isCalendarExpanded = isExpanded;
    if (changes)
        emit isCalendarExpandedChanged();
    emit calendarExpanded(isExpanded);
}

void CalendarControl::changeSelectedDate(const QDateTime& date)
{
    emit selectedDate(date);
    storeSelectedDate(date);
}

void CalendarControl::didSelectToday()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            emit selectedDate(Date::startOfDay(Clock::now()));
            emit selectToday();
        },
        Qt::QueuedConnection);
    storeSelectedDate(Date::startOfDay(Clock::now()));
}

void CalendarControl::storeSelectedDate(const QDateTime& date)
{
    if (m_currentSelectedDate == date)
        return;
    m_currentSelectedDate = date;
    emit currentSelectedDateChanged();
}
