#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <optional>

// One row of the timeline: a day's header, or one of that day's to-dos.
struct ZORIM_APP_EXPORT TimelineRow
{
    // The local calendar day, and the moment it starts (01:00 where midnight is skipped).
    QDate date;
    QDateTime day;
    // None for the header.
    std::optional<TodoModel> todo;

    bool isHeader() const { return !todo.has_value(); }
};

// Dated to-dos grouped by their local day: the rows to show, ascending by day, each day a
// header followed by its to-dos in the order of a sorted read (by index, then id), and the
// counts of each month. A to-do without a date is in none of them.
struct ZORIM_APP_EXPORT TimelineDays
{
    struct Count
    {
        int done = 0;
        int total = 0;
    };

    QList<TimelineRow> rows;
    // By monthKey().
    QHash<int, Count> months;

    static int monthKey(QDate date) { return date.year() * 12 + date.month() - 1; }

    // Takes the to-dos in any order; of equal ones the first given comes first. Any thread;
    // one local conversion per to-do.
    static TimelineDays group(QList<TodoModel> todos);
    // The counts of each month of the rows.
    static QHash<int, Count> countMonths(const QList<TimelineRow>& rows);
};
