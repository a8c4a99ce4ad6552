#pragma once

#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// What the view model of every popup about one to-do holds: the to-do as the popup was
// opened with it, never re-read, and the bus that hears of a write ending after the popup
// is gone. GUI thread only.
class ZORIM_APP_EXPORT TodoPopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The part every to-do popup's view model shares")
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged FINAL)

public:
    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);

signals:
    void todoModelChanged();
    void controlChanged();

protected:
    explicit TodoPopupViewModel(QObject* parent);

private:
    TodoModel m_todoModel;
    QPointer<ZorimControl> m_control;
};
