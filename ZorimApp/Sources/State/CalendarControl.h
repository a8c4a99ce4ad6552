#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The selected day and the calendar's expanded state, shared by the screens outside the
// calendar. The requests (`calendarExpanded`, `selectedDate`, `selectToday`) are sent even
// when the value equals the stored one; the properties announce a stored change only, so
// views bind to them. Lives on the main thread; call its operations there.
class ZORIM_APP_EXPORT CalendarControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through the root state")
    Q_PROPERTY(bool isCalendarExpanded READ isCalendarExpanded NOTIFY isCalendarExpandedChanged FINAL)
    Q_PROPERTY(QDateTime currentSelectedDate READ currentSelectedDate NOTIFY currentSelectedDateChanged FINAL)

public:
    explicit CalendarControl(QObject* parent = nullptr);

    bool isCalendarExpanded() const { return m_isCalendarExpanded; }
    // The selected day as it was given, time of day included; at first the moment of creation.
    QDateTime currentSelectedDate() const { return m_currentSelectedDate; }

    // Stores, then sends.
    Q_INVOKABLE void changeCalendarExpand(bool isExpanded);
    // Sends, then stores: receivers still read the previous day.
    Q_INVOKABLE void changeSelectedDate(const QDateTime& date);
    // Stores the start of today at once; sends that day's start, then selectToday,
    // on a later turn of the event loop.
    Q_INVOKABLE void didSelectToday();

signals:
    void calendarExpanded(bool isExpanded);
    void selectedDate(const QDateTime& date);
    void selectToday();
    void isCalendarExpandedChanged();
    void currentSelectedDateChanged();

private:
    void storeSelectedDate(const QDateTime& date);

    bool m_isCalendarExpanded = false;
    QDateTime m_currentSelectedDate;
};
