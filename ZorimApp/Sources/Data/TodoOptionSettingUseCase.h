#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class TodoUseCase;

// The store work of the option sheet and the date select, through the shared ordering of
// the to-do lists: each operation finds the to-do by its id within its turn, so it starts
// from the to-do as stored, changes only what it is about and stores that with every
// index shift as one transaction. A to-do that is no longer stored is left alone and the
// answer is none. Errors of the store are passed on. Call it on the GUI thread.
class ZORIM_APP_EXPORT TodoOptionSettingUseCase
{
public:
    // A to-do that changed its date, as stored afterwards, and the date it had before.
    struct DateChange
    {
        TodoModel todo;
        std::optional<QDateTime> previousDate;

        // The dates of the days it left and joined, one when it stayed on its day: the
        // briefs count the open to-dos of their day, so those of these days change.
        QList<QDateTime> days() const;
    };

    // The to-do with every alarm option removed and the switch set; switched on, with one
    // alarm at 09:00 of its day (of the day of `now` when it has no date).
    static TodoModel withAlarm(TodoModel todo, bool isOn, const QDateTime& now);

    explicit TodoOptionSettingUseCase(std::shared_ptr<TodoUseCase> useCase);

    // Looked for in the list of the to-do's type first, then in the other.
    QCoro::Task<std::optional<TodoModel>> fetch(TodoModel todo);
    // The to-dos of [start's day, end's day), by index.
    QCoro::Task<QList<TodoModel>> fetchTodayTodos(QDateTime start, QDateTime end);
    QCoro::Task<std::optional<TodoModel>> updateText(TodoModel todo, QString text);
    // withAlarm() applied to the to-do as stored.
    QCoro::Task<std::optional<TodoModel>> updateAlarm(TodoModel todo, bool isOn, QDateTime now);
    // A dated to-do moves one day on; one without a date stays without.
    QCoro::Task<std::optional<DateChange>> delayToTomorrow(TodoModel todo);
    QCoro::Task<std::optional<DateChange>> changeDate(TodoModel todo, QDateTime date);
    // A to-do still in the someday list goes to the list of the selected day, at the place
    // its index gives it there, with the selected moment as its date.
    QCoro::Task<std::optional<TodoModel>> changeTodoType(TodoModel todo, QDateTime selectedDate);

private:
    const std::shared_ptr<TodoUseCase> m_useCase;
};
