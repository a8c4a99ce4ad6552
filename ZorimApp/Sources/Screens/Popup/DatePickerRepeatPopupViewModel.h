/*
 * Holds the to-do and the date from which a repeat end-date wheel starts, both settable from QML.
 * The two properties share one signal, so setting either also re-evaluates bindings on the other.
 */
#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The repeat end-date wheel's start: the date handed over. GUI thread only.
class ZORIM_APP_EXPORT DatePickerRepeatPopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime targetDate READ targetDate WRITE setTargetDate NOTIFY changed FINAL)

public:
    using QObject::QObject;

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    const QDateTime& targetDate() const { return m_targetDate; }
    void setTargetDate(const QDateTime& targetDate);

signals:
    void changed();

private:
    TodoModel m_todoModel = TodoModel::dummy();
    // An invalid QDateTime until setTargetDate() is called, so a reader has to expect one.
    QDateTime m_targetDate;
};
