#pragma once

#include "TodoPopupViewModel.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <qcoro/qcorotask.h>

// A popup's store write. It goes on when the popup is closed meanwhile (a tap on the dimmed
// background), so the host still has to hear of it: `reported` runs when the view model that
// started it is still there to report to its view, `unreported` when it is gone, in place of
// what the host would have done. A failed write reports nothing and leaves the popup open;
// it is logged, and the user reads why in a toast. Starts at once, runs on the GUI thread
// between its awaits.
ZORIM_APP_EXPORT QCoro::Task<> runPopupWrite(TodoPopupViewModel* viewModel, std::function<QCoro::Task<>()> write,
                                             std::function<void()> reported, std::function<void()> unreported);
