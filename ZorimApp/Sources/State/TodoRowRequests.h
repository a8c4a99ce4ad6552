#pragma once

#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <optional>

class AppError;

// What a to-do row asks of the app for the to-do it shows, sent on the bus by every page
// that shows rows. Nothing is sent without a bus; a presentation needs the to-do.
namespace TodoRowRequests {

using Request = ZorimControl::PresentType (*)(const TodoModel&);

ZORIM_APP_EXPORT void present(ZorimControl* control, Request request, const std::optional<TodoModel>& todo);
// The row's inline editing began (true) or ended (false); without a to-do it names none.
ZORIM_APP_EXPORT void executeWritingMode(ZorimControl* control, const std::optional<TodoModel>& todo, bool isWrite);
// A write of the page's to-dos that did not reach the store: the user reads why in a toast.
ZORIM_APP_EXPORT void tellWriteFailure(ZorimControl* control, const AppError& failure);

} // namespace TodoRowRequests
