#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a calendar cell marks of its day's to-dos.
struct ZORIM_APP_EXPORT CalendarDaySummary
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDaySummary)
    Q_PROPERTY(int todoCount MEMBER todoCount)
    Q_PROPERTY(bool hasTodo READ hasTodo)
    Q_PROPERTY(bool isComplete READ isComplete)

public:
    int todoCount = 0; // not completed
    int completedCount = 0;

    bool hasTodo() const { return todoCount + completedCount > 0; }
    // Every to-do of the day is completed, also when it has none.
    bool isComplete() const { return todoCount == 0; }

    bool operator==(const CalendarDaySummary&) const = default;
};

// The summaries of every local day that has to-dos, made in one pass over a list;
// undated to-dos count nowhere.
class ZORIM_APP_EXPORT CalendarDaySummaries
{
    Q_GADGET
    QML_VALUE_TYPE(calendarDaySummaries)

public:
    CalendarDaySummaries() = default;
    explicit CalendarDaySummaries(const QList<TodoModel>& todos);

    // The summary of the date's local day.
    Q_INVOKABLE CalendarDaySummary of(const QDateTime& date) const;

private:
    QHash<QDate, CalendarDaySummary> m_days;
};
