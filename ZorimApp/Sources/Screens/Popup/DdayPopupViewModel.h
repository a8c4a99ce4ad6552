#pragma once

#include "DdayPopupUseCase.h"
#include "TodoPopupViewModel.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The D-day popup's work: sets, replaces or clears its someday to-do's D-day. Each finished
// write sends didUpdateDday() or didDeleteDday(); one that ends after the popup is gone asks
// the bus to reload the calendar and tells it the to-do was updated, as the host would have.
// GUI thread only.
class ZORIM_APP_EXPORT DdayPopupViewModel : public TodoPopupViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // Where the wheel starts: the to-do's D-day, else now.
    Q_PROPERTY(QDateTime targetDate READ targetDate NOTIFY todoModelChanged FINAL)
    Q_PROPERTY(bool hasDdayDate READ hasDdayDate NOTIFY todoModelChanged FINAL)

public:
    explicit DdayPopupViewModel(QObject* parent = nullptr);
    // For tests: the writes over another ordering service.
    DdayPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    QDateTime targetDate() const;
    bool hasDdayDate() const { return todoModel().ddayDate().has_value(); }

    // Each starts a write and returns at once; every tap starts one of its own.
    Q_INVOKABLE void update(const QDateTime& date);
    Q_INVOKABLE void deleteDday();

signals:
    void didUpdateDday();
    void didDeleteDday();

private:
    void write(std::function<QCoro::Task<>()> work, void (DdayPopupViewModel::*result)());

    const DdayPopupUseCase m_useCase;
};
