#pragma once

#include "DdayPopupUseCase.h"

#include "Data/TodoModel.h"
#include "State/ZorimControl.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The D-day popup's work: sets, replaces or clears its someday to-do's D-day. Each finished
// write sends didUpdateDday() or didDeleteDday(); one that ends after the popup is gone asks
// the bus to reload the calendar and tells it the to-do was updated, as the host would have.
// GUI thread only.
class ZORIM_APP_EXPORT DdayPopupViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The to-do as the popup was opened with it; never re-read.
    Q_PROPERTY(TodoModel todoModel READ todoModel WRITE setTodoModel NOTIFY todoModelChanged)
    Q_PROPERTY(ZorimControl* control READ control WRITE setControl NOTIFY controlChanged)
    // Where the wheel starts: the to-do's D-day, else now.
    Q_PROPERTY(QDateTime targetDate READ targetDate NOTIFY todoModelChanged)
    Q_PROPERTY(bool hasDdayDate READ hasDdayDate NOTIFY todoModelChanged)

public:
    explicit DdayPopupViewModel(QObject* parent = nullptr);
    // For tests: the writes over another ordering service.
    DdayPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    const TodoModel& todoModel() const { return m_todoModel; }
    void setTodoModel(const TodoModel& todoModel);
    ZorimControl* control() const { return m_control; }
    void setControl(ZorimControl* control);
    QDateTime targetDate() const;
    bool hasDdayDate() const { return m_todoModel.ddayDate().has_value(); }

    // Each starts a write and returns at once; every tap starts one of its own.
    Q_INVOKABLE void update(const QDateTime& date);
    Q_INVOKABLE void deleteDday();

signals:
    void todoModelChanged();
    void controlChanged();
    void didUpdateDday();
    void didDeleteDday();

private:
    void write(std::function<QCoro::Task<>()> work, void (DdayPopupViewModel::*result)());

    const DdayPopupUseCase m_useCase;
    TodoModel m_todoModel;
    QPointer<ZorimControl> m_control;
};
