/*
 * Gives the alarm wheel its start and stores what was picked. update() bundles the write with its
 * two possible endings and leaves it to runPopupWrite() to choose between them once the write is
 * done.
 */
#include "DatePickerAlarmPopupViewModel.h"
#include "PopupWrite.h"

#include "Common/Clock.h"
#include "Data/TodoAlarm.h"
#include "Data/TodoUseCase.h"

DatePickerAlarmPopupViewModel::DatePickerAlarmPopupViewModel(QObject* parent)
    : DatePickerAlarmPopupViewModel(TodoUseCase::shared(), parent)
{
}

DatePickerAlarmPopupViewModel::DatePickerAlarmPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : TodoPopupViewModel(parent)
    , m_useCase(std::move(useCase))
{
}

QDateTime DatePickerAlarmPopupViewModel::startDate() const
{
    return TodoAlarm::clock(todoModel()).value_or(Clock::now());
}

void DatePickerAlarmPopupViewModel::update(const QDateTime& date)
{
    // The captures are copies, since the write may outlive this view model. A lambda coroutine
    // reads them from the lambda object, so that object has to live until the write ends.
    auto write = [useCase = m_useCase, todo = todoModel(), date]() -> QCoro::Task<> {
        co_await useCase.update(todo, date);
    };
    QPointer<DatePickerAlarmPopupViewModel> self(this);
    // `self` is used untested: runPopupWrite() calls this only while the view model exists.
    auto reported = [self] { emit self->didSuccess(); };
    auto unreported = [control = QPointer<ZorimControl>(control()), todo = todoModel()] {
        if (control)
            control->execute(ZorimControl::Event::updateTodo(todo));
    };
    runPopupWrite(this, std::move(write), std::move(reported), std::move(unreported));
}
