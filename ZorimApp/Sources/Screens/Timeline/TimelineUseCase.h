#pragma once

#include "Data/TodoFields.h"
#include "Data/TodoModel.h"
#include "TimelineDays.h"
#include "ZorimAppExport.h"

#include <QDate>
#include <QList>
#include <memory>
#include <qcoro/qcorotask.h>

class TodayTodoProvider;
class TodoUseCase;

// The timeline's way to the dated to-dos: every one of them read at once, and writes
// through the one ordering shared by every screen, of only the fields the timeline changed.
// Each throws AppError when the store fails.
class ZORIM_APP_EXPORT TimelineUseCase
{
public:
    TimelineUseCase();
    // For tests: other providers and their ordering.
    TimelineUseCase(TodayTodoProvider& todayTodoProvider, std::shared_ptr<TodoUseCase> todoUseCase);

    // Every stored dated to-do grouped by its day, on the store's queue right after the read.
    QCoro::Task<TimelineDays> fetch();
    // The to-dos of the local days, ascending, one read for each run of consecutive days, each
    // read sorted by index.
    QCoro::Task<QList<TodoModel>> fetchDays(QList<QDate> days);
    // Stores the given fields of the to-do as stored now, in its place, also when it becomes
    // completed; a to-do no longer stored is left alone.
    QCoro::Task<> update(TodoModel todo, TodoFields fields);

private:
    TodayTodoProvider& m_todayTodoProvider;
    std::shared_ptr<TodoUseCase> m_todoUseCase;
};
