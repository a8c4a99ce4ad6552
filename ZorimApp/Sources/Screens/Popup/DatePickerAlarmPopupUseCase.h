#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <memory>
#include <qcoro/qcorotask.h>

class TodoUseCase;

// Stores a to-do's alarm, to the minute, through the ordering service, which finds the
// to-do in its own list. GUI thread only.
class ZORIM_APP_EXPORT DatePickerAlarmPopupUseCase
{
public:
    explicit DatePickerAlarmPopupUseCase(std::shared_ptr<TodoUseCase> useCase);

    // Writes only the to-do's options, as updatedTodoModel() has them.
    QCoro::Task<> update(TodoModel todoModel, QDateTime alarmDate) const;

    // The to-do with one alarm, at the end of its options, in place of every alarm it had:
    // the pick is the alarm whatever the switch says, and the switch stays as it is.
    static TodoModel updatedTodoModel(TodoModel todoModel, const QDateTime& alarmDate);
    // The picked moment with its seconds dropped.
    static QDateTime alarmDate(const QDateTime& picked);

private:
    std::shared_ptr<TodoUseCase> m_useCase;
};
