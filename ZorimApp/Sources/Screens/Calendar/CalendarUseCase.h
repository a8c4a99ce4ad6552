#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <functional>
#include <qcoro/qcorotask.h>
#include <utility>

// The calendar's store reads: the dated to-dos of the window around a date's month.
class ZORIM_APP_EXPORT CalendarUseCase
{
public:
    // The to-dos of [start's day, end's day), ordered by index.
    using Reader = std::function<QCoro::Task<QList<TodoModel>>(QDateTime start, QDateTime end)>;

    // Reads through the shared to-do use case, in turn with every write.
    CalendarUseCase();
    explicit CalendarUseCase(Reader reader);

    // From the start of the previous month to the start of the month after next: every
    // day a page of the date's month, or a neighbouring page sliding in, can show.
    static std::pair<QDateTime, QDateTime> window(const QDateTime& date);

    // Throws AppError when the store fails.
    QCoro::Task<QList<TodoModel>> fetchTodo(QDateTime date) const;

private:
    Reader m_reader;
};
