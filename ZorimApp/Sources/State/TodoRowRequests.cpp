#include "TodoRowRequests.h"

#include "Common/Localized.h"
#include "Data/AppError.h"

namespace TodoRowRequests {

void present(ZorimControl* control, Request request, const std::optional<TodoModel>& todo)
{
    if (control && todo)
        emit control->present(request(*todo));
}

void executeWritingMode(ZorimControl* control, const std::optional<TodoModel>& todo, bool isWrite)
{
    if (control)
        control->execute(ZorimControl::Event::isWritingMode(todo, isWrite));
}

void tellWriteFailure(ZorimControl* control, const AppError& failure)
{
    if (control)
        emit control->present(ZorimControl::PresentType::messageToast(
            localizedFormat(localized(QStringLiteral("todo_write_failed")), {failure.reason()})));
}

} // namespace TodoRowRequests
