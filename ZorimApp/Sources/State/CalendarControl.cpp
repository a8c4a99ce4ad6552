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
    m_isCalendarExpanded = isExpanded;
    emit calendarExpanded(isExpanded);
}

void CalendarControl::changeSelectedDate(const QDateTime& date)
{
    emit selectedDate(date);
    m_currentSelectedDate = date;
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
    m_currentSelectedDate = Date::startOfDay(Clock::now());
}
