#pragma once

#include "Data/TodoModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The days the repeat end-date wheel offers: none before the first day an occurrence of the
// to-do's series can fall on, so no end date leaves the rule with nothing to repeat. It
// starts at the date handed over, or at that first day when the date is earlier. GUI
// thread only.
class ZORIM_APP_EXPORT DatePickerRepeatPopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime targetDate READ targetDate WRITE setTargetDate NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime minimumDate READ minimumDate NOTIFY changed FINAL)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY changed FINAL)

public:
    using QObject::QObject;

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    const QDateTime& targetDate() const { return m_targetDate; }
    void setTargetDate(const QDateTime& targetDate);
    QDateTime minimumDate() const;
    QDateTime startDate() const;

signals:
    void changed();

private:
    TodoModel m_todoModel = TodoModel::dummy();
    QDateTime m_targetDate;
};
