#include "PopupWrite.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

QCoro::Task<> runPopupWrite(QObject* viewModel, std::function<QCoro::Task<>()> write,
                            std::function<void()> reported, std::function<void()> unreported)
{
    const QPointer<QObject> alive(viewModel);
    const QString in = QString::fromLatin1(viewModel->metaObject()->className());
    try {
        co_await write();
    } catch (const std::exception& error) {
        ZRLog::e(error, Logger::todo(), in);
        co_return;
    }
    if (alive)
        reported();
    else
        unreported();
}
