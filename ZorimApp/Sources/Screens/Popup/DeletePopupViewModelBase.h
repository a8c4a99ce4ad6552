#pragma once

#include "TodoPopupViewModel.h"

#include "State/ZRNotification.h"

#include <QList>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class TodoUseCase;

// What the delete and the repeat delete popups share: a deletion through the ordering
// service, which closes up every list it leaves, after which the deleted to-dos' pending
// alarms go too. A deletion that ends after the popup is gone asks the bus to reload the
// calendar, as the host would have. GUI thread only.
class ZORIM_APP_EXPORT DeletePopupViewModelBase : public TodoPopupViewModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The part the deleting popups' view models share")
    Q_PROPERTY(ZRNotification* notification READ notification WRITE setNotification NOTIFY notificationChanged FINAL)

public:
    ZRNotification* notification() const { return m_notification; }
    void setNotification(ZRNotification* notification);

signals:
    void notificationChanged();

protected:
    // Deletes from the popup's to-do on; gives the deleted to-dos.
    using Deletion = std::function<QCoro::Task<QList<TodoModel>>(std::shared_ptr<TodoUseCase>, TodoModel)>;

    DeletePopupViewModelBase(std::shared_ptr<TodoUseCase> useCase, QObject* parent);

    // Starts a deletion and returns at once; `reported` runs when it has ended while this
    // view model is still there.
    void runDeletion(Deletion deletion, std::function<void()> reported);

private:
    const std::shared_ptr<TodoUseCase> m_useCase;
    QPointer<ZRNotification> m_notification;
};
