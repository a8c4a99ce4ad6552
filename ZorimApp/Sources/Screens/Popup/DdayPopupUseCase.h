#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <memory>
#include <qcoro/qcorotask.h>

class TodoUseCase;

// Sets or clears a someday to-do's D-day through the ordering service. GUI thread only.
class ZORIM_APP_EXPORT DdayPopupUseCase
{
public:
    explicit DdayPopupUseCase(std::shared_ptr<TodoUseCase> useCase);

    // Writes only the to-do's options: exactly one D-day, at the start of `dDayDate`'s day.
    QCoro::Task<> update(TodoModel todoModel, QDateTime dDayDate) const;
    // Writes only the to-do's options: no D-day.
    QCoro::Task<> deleteDday(TodoModel todoModel) const;

    // The to-do with every D-day removed and one at the start of the day of `selectedDate`
    // appended; its other options stay in their order.
    static TodoModel updatedTodoModel(TodoModel todoModel, const QDateTime& selectedDate);
    static TodoModel removedDday(TodoModel todoModel);

private:
    std::shared_ptr<TodoUseCase> m_useCase;
};
