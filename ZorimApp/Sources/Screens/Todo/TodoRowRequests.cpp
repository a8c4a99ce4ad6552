/*
 * Sends row actions to the control; a presentation needs both a control and a to-do, writing mode
 * only a control.
 */
#include "TodoRowRequests.h"

namespace TodoRowRequests {

void present(ZorimControl* control, Request request, const std::optional<TodoModel>& todo)
{
    if (control && todo)
        emit control->present(request(*todo));
}

void executeWritingMode(ZorimControl* control, const std::optional<TodoModel>& todo, bool isWirte)
{
    if (control)
        control->execute(ZorimControl::Event::isWritingMode(todo, isWirte));
}

} // namespace TodoRowRequests
