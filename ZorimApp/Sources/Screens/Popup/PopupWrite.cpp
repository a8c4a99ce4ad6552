/*
 * Awaits a popup's write and then runs one of the two callbacks, or neither when the write fails
 * with an AppError.
 */
#include "PopupWrite.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"
#include "Data/AppError.h"
#include "State/TodoRowRequests.h"

QCoro::Task<> runPopupWrite(TodoPopupViewModel* viewModel, std::function<QCoro::Task<>()> write,
                            std::function<void()> reported, std::function<void()> unreported)
{
    // These three are read before the await, during which the view model may be destroyed; it must
    // exist at the call. The class name is that of the concrete view model.
    const QPointer<QObject> alive(viewModel);
    const QPointer<ZorimControl> control(viewModel->control());
    const QString in = QString::fromLatin1(viewModel->metaObject()->className());
    try {
        auto writing = AppError::passedOn(write());
        co_await std::move(writing);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::todo(), in);
        TodoRowRequests::tellWriteFailure(control, error);
        co_return;
    }
    if (alive)
        reported();
    else
        unreported();
}
