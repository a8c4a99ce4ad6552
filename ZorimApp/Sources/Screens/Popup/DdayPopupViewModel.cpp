/*
 * Starts the D-day popup's two writes. update() and deleteDday() each wrap their work in a
 * coroutine lambda and pass it to write() with the signal that announces it; write() adds both
 * endings and starts runPopupWrite().
 */
#include "DdayPopupViewModel.h"
#include "PopupWrite.h"

#include "Common/Clock.h"
#include "Data/TodoUseCase.h"

DdayPopupViewModel::DdayPopupViewModel(QObject* parent)
    : DdayPopupViewModel(TodoUseCase::shared(), parent)
{
}

DdayPopupViewModel::DdayPopupViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : TodoPopupViewModel(parent)
    , m_useCase(std::move(useCase))
{
}

QDateTime DdayPopupViewModel::targetDate() const
{
    return todoModel().ddayDate().value_or(Clock::now());
}

void DdayPopupViewModel::update(const QDateTime& date)
{
    // The work owns copies of all it needs, because it may still be running when the popup and
    // this object are gone.
    auto work = [useCase = m_useCase, todo = todoModel(), date]() -> QCoro::Task<> {
        co_await useCase.update(todo, date);
    };
    write(std::move(work), &DdayPopupViewModel::didUpdateDday);
}

void DdayPopupViewModel::deleteDday()
{
    auto work = [useCase = m_useCase, todo = todoModel()]() -> QCoro::Task<> { co_await useCase.deleteDday(todo); };
    write(std::move(work), &DdayPopupViewModel::didDeleteDday);
}

void DdayPopupViewModel::write(std::function<QCoro::Task<>()> work, void (DdayPopupViewModel::*result)())
{
    QPointer<DdayPopupViewModel> self(this);
    // The member pointer selects the signal to send. `self` needs no test, as this runs only while
    // the view model exists.
    auto reported = [self, result] { emit(self->*result)(); };
    // Bus and to-do are taken now, since the view model can't be asked later. The bus may go away
    // as well, hence the QPointer.
    auto unreported = [control = QPointer<ZorimControl>(control()), todo = todoModel()] {
        if (control) {
            control->execute(ZorimControl::Event::reloadCalendar());
            control->execute(ZorimControl::Event::updateTodo(todo));
        }
    };
    runPopupWrite(this, std::move(work), std::move(reported), std::move(unreported));
}
