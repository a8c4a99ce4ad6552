#pragma once

#include "DatePickerAlarmPopupUseCase.h"
#include "TodoPopupViewModel.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The alarm time popup's work: stores the picked alarm of its to-do. Each finished store
// sends didSuccess(); one that ends after the popup is gone tells the bus the to-do was
// updated, as the host would have, so the option sheet beneath reads the stored alarm.
// GUI thread only.
class ZORIM_APP_EXPORT DatePickerAlarmPopupViewModel : public TodoPopupViewModel
{
    Q_OBJECT
    QML_ELEMENT
    // Where the wheel starts: the to-do's alarm, else now.
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY todoModelChanged FINAL)

public:
    explicit DatePickerAlarmPopupViewModel(QObject* parent = nullptr);
    // For tests: the store over another ordering service.
    DatePickerAlarmPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent = nullptr);

    QDateTime startDate() const;

    // Starts storing the alarm and returns at once; every tap starts one of its own.
    Q_INVOKABLE void update(const QDateTime& date);

signals:
    void didSuccess();

private:
    const DatePickerAlarmPopupUseCase m_useCase;
};
