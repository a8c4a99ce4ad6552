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

// The repeat delete popup's work: deletes only its to-do, closing up its day, or every
// stored to-do of its repeat series, whatever the date, closing up each day, in one
// transaction; the deleted to-dos' pending alarms go too. Each finished deletion sends
// didSuccesDelete() and then asks the bus to reload the calendar, which it also does alone
// when the popup is gone by then. GUI thread only.
class ZORIM_APP_EXPORT RepeatDeletePopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The to-do as the popup was opened with it; never re-read.
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY todoModelChanged)
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged)
    Q_PROPERTY(ZRNotification* notification READ notification WRITE setNotification NOTIFY notificationChanged)

public:
    // In the order the popup lists them.
    enum class RepeatDeleteOption { deleteAll, deleteToday };
    Q_ENUM(RepeatDeleteOption)

    explicit RepeatDeletePopupViewModel(QObject* parent = nullptr);
    // For tests: the deletion over another ordering service.
    RepeatDeletePopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    ZRNotification* notification() const { return m_notification; }
    void setNotification(ZRNotification* notification);

    // Starts the chosen deletion and returns at once; every tap starts one of its own.
    Q_INVOKABLE void deleteTodo(RepeatDeleteOption option);

signals:
    void todoModelChanged();
    void controlChanged();
    void notificationChanged();
    void didSuccesDelete();

private:
    const std::shared_ptr<TodoUseCase> m_useCase;
    TodoModel m_todoModel;
    QPointer<ZorimControl> m_control;
    QPointer<ZRNotification> m_notification;
};
