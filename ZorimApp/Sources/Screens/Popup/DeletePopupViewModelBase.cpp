/*
 * Runs a deletion given by a subclass and then removes the pending notifications of the to-dos it
 * returned. runDeletion() joins both steps into one write for runPopupWrite(), so the success
 * report or the calendar reload follows the notification step.
 */
#include "DeletePopupViewModelBase.h"
#include "PopupWrite.h"

#include "Data/TodoUseCase.h"

DeletePopupViewModelBase::DeletePopupViewModelBase(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : TodoPopupViewModel(parent)
    , m_useCase(std::move(useCase))
{
}

void DeletePopupViewModelBase::setNotification(ZRNotification* notification)
{
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit notificationChanged();
}

void DeletePopupViewModelBase::runDeletion(Deletion deletion, std::function<void()> reported)
{
    // Members are copied into the write, since they may be gone before the deletion ends. The
    // notification service is a QPointer and is tested again for each to-do.
    auto write = [deletion = std::move(deletion), useCase = m_useCase, todo = todoModel(),
                  notification = m_notification]() -> QCoro::Task<> {
        auto deleting = deletion(useCase, todo);
        const QList<TodoModel> gone = co_await std::move(deleting);
        // A deletion that throws does not get here, so its to-dos keep their alarms.
        for (const TodoModel& each : gone) {
            if (notification)
                notification->removeTodoNotification(each);
        }
    };
    auto unreported = [control = QPointer<ZorimControl>(control())] {
        if (control)
            control->execute(ZorimControl::Event::reloadCalendar());
    };
    runPopupWrite(this, std::move(write), std::move(reported), std::move(unreported));
}
