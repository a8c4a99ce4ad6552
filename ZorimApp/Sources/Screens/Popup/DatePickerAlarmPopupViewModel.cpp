#include "DatePickerAlarmPopupViewModel.h"
#include "PopupWrite.h"

#include "Common/Clock.h"
#include "Screens/Todo/TodoUseCase.h"

DatePickerAlarmPopupViewModel::DatePickerAlarmPopupViewModel(QObject* parent)
    : DatePickerAlarmPopupViewModel(TodoUseCase::shared(), parent)
{
}

DatePickerAlarmPopupViewModel::DatePickerAlarmPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_useCase(std::move(useCase))
{
}

void DatePickerAlarmPopupViewModel::setTodoModel(const TodoModel& todoModel)
{
    m_todoModel = todoModel;
    emit todoModelChanged();
}

void DatePickerAlarmPopupViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    m_control = control;
    emit controlChanged();
}

QDateTime DatePickerAlarmPopupViewModel::startDate() const
{
    return m_todoModel.alarmDate().value_or(Clock::now());
}

void DatePickerAlarmPopupViewModel::update(const QDateTime& date)
{
    auto write = [useCase = m_useCase, todo = m_todoModel, date]() -> QCoro::Task<> {
        co_await useCase.update(todo, date);
    };
    QPointer<DatePickerAlarmPopupViewModel> self(this);
    auto reported = [self] { emit self->didSuccess(); };
    auto unreported = [control = m_control, todo = m_todoModel] {
        if (control)
            control->execute(ZorimControl::Event::updateTodo(todo));
    };
    runPopupWrite(this, std::move(write), std::move(reported), std::move(unreported));
}
