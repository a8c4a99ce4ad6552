#pragma once

#include "Data/TodoModel.h"
#include "State/ZRNotification.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

class TodoUseCase;

// The delete popup's work: deletes its to-do through the ordering service, which closes up
// the list it leaves, and removes the to-do's pending alarm. Each finished deletion sends
// didSuccessDelete(); one that ends after the popup is gone asks the bus to reload the
// calendar instead, as the host would have. GUI thread only.
class ZORIM_APP_EXPORT DeletePopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The to-do as the popup was opened with it; never re-read.
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY todoModelChanged)
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(ZRNotification* notification READ notification WRITE setNotification NOTIFY notificationChanged)

public:
    explicit DeletePopupViewModel(QObject* parent = nullptr);
    // For tests: the deletion over another ordering service.
    DeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    ZRNotification* notification() const { return m_notification; }
    void setNotification(ZRNotification* notification);

    // Starts a deletion and returns at once; every tap starts one of its own.
    Q_INVOKABLE void deleteTodo();

signals:
    void todoModelChanged();
    void controlChanged();
    void notificationChanged();
    void didSuccessDelete();

private:
    const std::shared_ptr<TodoUseCase> m_useCase;
    TodoModel m_todoModel;
    QPointer<ZorimControl> m_control;
    QPointer<ZRNotification> m_notification;
};
