/*
 * Turns each action of the option sheet into a step on a serial queue, which changes the sheet's
 * copy of the to-do, awaits the use case and publishes the to-do that comes back. Steps own the
 * shared work object but reach the sheet only through a guarded pointer, which can turn null at
 * any co_await and is therefore checked again afterwards. Successful writes end in `finish`, which
 * emits the result and then drives the bus. In the other direction, an `updateTodo` event for the
 * shown to-do queues a fetch.
 */
#include "TodoOptionsSettingViewModel.h"
#include "Data/TodoOptionSettingUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "Common/Logger.h"
#include "Common/SerialExecutor.h"
#include "Common/WeekDay.h"
#include "Common/ZRLog.h"
#include "Common/TodoDateTexts.h"
#include "Data/AppError.h"
#include "Data/TodoAlarm.h"
#include "Data/TodoDay.h"
#include "Data/TodoUseCase.h"
#include "State/TodoOptionPopupViewModel.h"
#include "State/NotificationDateFormatter.h"

#include "ImpactFeedbackGenerator.h"

#include <QCoreApplication>

using Type = TodoModel::TodoType;
using PresentType = ZorimControl::PresentType;
using Event = ZorimControl::Event;

namespace {

const QString typeName = QStringLiteral("TodoOptionsSettingViewModel");
const QString delayImageName = QStringLiteral("imgZorimDelay");

// A to-do without a repeat rule belongs to no series, so it never matches.
bool isOfSeries(const TodoModel& todo, const QUuid& seriesId)
{
    const auto rule = todo.repeatModel();
    return rule && rule->id == seriesId;
}

} // namespace

// Shared by the view model and the steps it has queued, so the use case and the queue live until
// the last step has run, even when the sheet is destroyed first.
struct TodoOptionsSettingViewModel::Work
{
    explicit Work(std::shared_ptr<TodoUseCase> ordering)
        : useCase(std::move(ordering))
    {
    }

    TodoOptionSettingUseCase useCase;
    SerialExecutor executor;
};

TodoOptionsSettingViewModel::TodoOptionsSettingViewModel(QObject* parent)
    : TodoOptionsSettingViewModel(TodoUseCase::shared(), parent)
{
}

TodoOptionsSettingViewModel::TodoOptionsSettingViewModel(std::shared_ptr<TodoUseCase> useCase, QObject* parent)
    : QObject(parent)
    , m_work(std::make_shared<Work>(std::move(useCase)))
{
}

TodoOptionsSettingViewModel::~TodoOptionsSettingViewModel() = default;

void TodoOptionsSettingViewModel::setControl(ZorimControl* control)
{
    if (m_control == control)
        return;
    // Without this, events of the previous bus would still trigger fetches here.
    disconnect(m_controlConnection);
    m_control = control;
    if (control) {
        m_controlConnection = connect(control, &ZorimControl::event, this, [this](const Event& event) {
            // The id is compared when the event arrives, so the connection stays right after
            // `open` has put another to-do on the sheet.
            if (event.kind() == Event::Kind::updateTodo && event.todo() && event.todo()->id == m_todoModel.id)
                fetch();
        });
    }
    emit controlChanged();
}

void TodoOptionsSettingViewModel::setCalendarControl(CalendarControl* calendarControl)
{
    if (m_calendarControl == calendarControl)
        return;
    m_calendarControl = calendarControl;
    emit calendarControlChanged();
}

void TodoOptionsSettingViewModel::setNotification(ZRNotification* notification)
{
    if (m_notification == notification)
        return;
    m_notification = notification;
    emit notificationChanged();
}

void TodoOptionsSettingViewModel::setIsNotiPermissionAlert(bool isNotiPermissionAlert)
{
    if (m_isNotiPermissionAlert == isNotiPermissionAlert)
        return;
    m_isNotiPermissionAlert = isNotiPermissionAlert;
    emit isNotiPermissionAlertChanged();
}

void TodoOptionsSettingViewModel::setTodoModel(const TodoModel& todo)
{
    // Emits without comparing, unlike the other setters: the repeat, D-day and alarm texts all
    // hang on this one signal.
    m_todoModel = todo;
    emit todoModelChanged();
}

void TodoOptionsSettingViewModel::setHasNextRepeatTodo(bool hasNextRepeatTodo)
{
    if (m_hasNextRepeatTodo == hasNextRepeatTodo)
        return;
    m_hasNextRepeatTodo = hasNextRepeatTodo;
    emit hasNextRepeatTodoChanged();
}

QString TodoOptionsSettingViewModel::repeatText() const
{
    const auto rule = m_todoModel.repeatModel();
    if (!rule)
        return {};
    const QList<WeekDay> weekDays = rule->asWeekdays();
    // Seven weekdays read as every day and a rule with no weekday as no repeat, while a to-do
    // without a rule gave an empty text above. Two weekdays become their two labels joined by a
    // comma without a space.
    if (weekDays.size() == 7)
        return localized(QStringLiteral("bottom_sheet_repeat_everyday"));
    if (weekDays.isEmpty())
        return localized(QStringLiteral("bottom_sheet_repeat_none"));
    QStringList labels;
    for (const WeekDay weekDay : weekDays)
        labels.append(localizedStirng(weekDay));
    return labels.join(QLatin1Char(','));
}

QString TodoOptionsSettingViewModel::ddayCountText() const
{
    // Without a D-day the formatter is handed an invalid QDateTime.
    return TodoDateTexts().ddayCount(m_todoModel.ddayDate().value_or(QDateTime()));
}

QString TodoOptionsSettingViewModel::ddayDateText() const
{
    const auto dday = m_todoModel.ddayDate();
    if (!dday)
        return localized(QStringLiteral("bottom_sheet_dday_none"));
    const QString date = localizedDate(QStringLiteral("bottom_sheet_dday_date"), *dday);
    return localizedFormat(localized(QStringLiteral("bottom_sheet_dday_until")), {date});
}

QString TodoOptionsSettingViewModel::alarmDateText() const
{
    const auto alarmDate = TodoAlarm::clock(m_todoModel);
    return alarmDate ? NotificationDateFormatter::stringForDisplay(*alarmDate) : QString();
}

void TodoOptionsSettingViewModel::enqueue(Step step)
{
    runInTurn(m_work, this, std::move(step));
}

// Static, with everything it needs passed by value: after a suspension the sheet may be deleted,
// so nothing here may go through `this`.
QCoro::Task<> TodoOptionsSettingViewModel::runInTurn(std::shared_ptr<Work> work,
                                                     QPointer<TodoOptionsSettingViewModel> self, Step step)
{
    // `turn` stays in scope to the end of the coroutine, error handling included, so that the next
    // step waits until this one is over.
    const auto turn = co_await work->executor.turn();
    try {
        // The steps are coroutine lambdas, which read their captures from the closure object.
        // `step` sits in this coroutine's frame and so keeps those captures valid until the task
        // has finished.
        auto task = AppError::passedOn(step(self));
        co_await std::move(task);
    } catch (const AppError& error) {
        // Nothing was stored and no result follows; the sheet stays as it is.
        ZRLog::e(error, Logger::todo(), typeName);
    }
}

void TodoOptionsSettingViewModel::open(const TodoModel& todo)
{
    // The copy is set before queueing because both steps read it at their turn. The check is
    // queued ahead of the fetch, so it judges the to-do as given here.
    setTodoModel(todo);
    checkCanDelayToTomorrow();
    fetch();
}

void TodoOptionsSettingViewModel::fetch()
{
    enqueue([work = m_work](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        // The copy is read at the step's turn, not when it was queued, so it includes what earlier
        // steps changed.
        auto task = work->useCase.fetch(self->m_todoModel);
        const auto stored = co_await std::move(task);
        // Published also when the to-do is gone, as it was.
        if (self)
            self->setTodoModel(stored.value_or(self->m_todoModel));
    });
}

void TodoOptionsSettingViewModel::updateText(const QString& text)
{
    enqueue([work = m_work, text](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        TodoModel todo = self->m_todoModel;
        todo.todo = text;
        // Shows the new text at once; the to-do as stored replaces it below.
        self->setTodoModel(todo);
        auto task = work->useCase.updateText(todo, text);
        const auto stored = co_await std::move(task);
        if (!self || !stored)
            co_return;
        self->setTodoModel(*stored);
        self->finish(Result::didUpdateTodo);
    });
}

void TodoOptionsSettingViewModel::delayToTomorrow()
{
    enqueue([work = m_work](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        TodoModel todo = self->m_todoModel;
        // A to-do without a date keeps none. Otherwise the date moves one day on in the to-do's
        // own time zone, for example from 31 March to 1 April.
        if (todo.date)
            todo.date = TodoDay::daysLater(*todo.date, todo.timeZone, 1);
        self->setTodoModel(todo);
        // Taken before the await, so that the notifications of the changed days are still updated
        // when the sheet is gone by then.
        const QPointer<ZRNotification> notification = self->m_notification;
        auto task = work->useCase.delayToTomorrow(todo);
        const auto change = co_await std::move(task);
        if (!change)
            co_return;
        if (notification)
            notification->addBriefNotificationsOn(change->days());
        if (!self)
            co_return;
        // Must come before `finish`, which names the sheet to dismiss by this copy.
        self->setTodoModel(change->todo);
        self->finish(Result::didSuccessDelay);
    });
}

void TodoOptionsSettingViewModel::switchAlarm(bool isOn)
{
    Platform::ImpactFeedbackGenerator(Platform::ImpactFeedbackGenerator::Style::medium).impactOccurred();
    if (m_notification) {
        // The answer comes on the centre's thread; the sheet may be gone by then.
        m_notification->checkAuthorized([self = QPointer<TodoOptionsSettingViewModel>(this), isOn](bool isAuthorized) {
            // Only a refusal matters. It passes `isOn` on as the alert flag, so switching on
            // raises the alert and switching off clears it.
            if (isAuthorized)
                return;
            // The application object is the context because it outlives the sheet and lives on the
            // GUI thread. `self` is tested there, on the thread that also uses the sheet, so it
            // cannot vanish between the test and the call.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, isOn] {
                    if (self)
                        self->setIsNotiPermissionAlert(isOn);
                },
                Qt::QueuedConnection);
        });
    }
    updateAlarm(isOn);
}

void TodoOptionsSettingViewModel::updateAlarm(bool isOn)
{
    enqueue([work = m_work, isOn](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        // One clock reading serves both the shown copy and the store, so the two work out the
        // alarm from the same moment.
        const QDateTime now = Clock::now();
        const TodoModel todo = TodoOptionSettingUseCase::withAlarm(self->m_todoModel, isOn, now);
        self->setTodoModel(todo);
        auto task = work->useCase.updateAlarm(todo, isOn, now);
        const auto stored = co_await std::move(task);
        if (!self || !stored)
            co_return;
        self->setTodoModel(*stored);
        self->finish(Result::didUpdateAlarm);
    });
}

void TodoOptionsSettingViewModel::moveToTodayTodo()
{
    // The day is fixed before the step is queued, so selecting another day while it waits does not
    // redirect the move. Without a calendar the current time is used.
    moveToTodayTodo(m_calendarControl ? m_calendarControl->currentSelectedDate() : Clock::now());
}

void TodoOptionsSettingViewModel::moveToTodayTodo(const QDateTime& selectedDate)
{
    enqueue([work = m_work, selectedDate](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        const TodoModel todo = self->m_todoModel;
        if (todo.ddayDate()) {
            // Leaving the someday list ends its D-day: the user confirms in the list-change popup.
            TodoModel destination = todo;
            destination.type = Type::today;
            destination.date = selectedDate;
            // The popup gets the to-do before and after the move. Without a bus nobody can be
            // asked and the to-do stays where it is; either way this step stores nothing and sends
            // no result.
            if (self->m_control) {
                auto pendingMove =
                    std::make_shared<TodoOptionPopupViewModel>(todo, destination, selectedDate, self->m_control);
                emit self->m_control->present(PresentType::todoOptionPopup(std::move(pendingMove)));
            }
            co_return;
        }
        auto task = work->useCase.changeTodoType(todo, selectedDate);
        const auto moved = co_await std::move(task);
        if (self && moved)
            self->finish(Result::didSuccessChangeDate);
    });
}

void TodoOptionsSettingViewModel::checkCanDelayToTomorrow()
{
    enqueue([work = m_work](QPointer<TodoOptionsSettingViewModel> self) -> QCoro::Task<> {
        if (!self)
            co_return;
        const TodoModel todo = self->m_todoModel;
        const auto rule = todo.repeatModel();
        // Only a dated to-do with a repeat rule can have a next one in its series.
        if (!rule || !todo.date) {
            self->setHasNextRepeatTodo(false);
            co_return;
        }
        const QDateTime now = Clock::now();
        // Both bounds are shifted by a day, since the search is for a following day: a rule from 1
        // to 10 May is searched from 2 to 11 May.
        const QDateTime start = rule->startDate ? Date::addDay(*rule->startDate, 1) : now;
        const QDateTime end = rule->endDate ? Date::addDay(*rule->endDate, 1) : now;
        auto task = work->useCase.fetchTodayTodos(start, end);
        const QList<TodoModel> todos = co_await std::move(task);
        const bool hasNext = std::any_of(todos.cbegin(), todos.cend(), [&todo, &rule](const TodoModel& other) {
            // Counts only a to-do of the same series exactly one day later: for one on 3 May, 4
            // May matches but 3 and 5 May do not. Undated ones are passed over before their day is
            // asked for.
            return isOfSeries(other, rule->id) && other.date && TodoDay::of(todo).daysTo(TodoDay::of(other)) == 1;
        });
        if (self)
            self->setHasNextRepeatTodo(hasNext);
    });
}

void TodoOptionsSettingViewModel::close()
{
    if (m_isClosed)
        return;
    // Set at the call rather than at the step's turn, so a second call made meanwhile queues
    // nothing.
    m_isClosed = true;
    // Not through the sheet: this step runs also when the sheet is gone by its turn.
    enqueue([work = m_work, todo = m_todoModel,
             notification = m_notification](QPointer<TodoOptionsSettingViewModel>) -> QCoro::Task<> {
        auto task = work->useCase.fetch(todo);
        const auto stored = co_await std::move(task);
        if (!notification)
            co_return;
        if (stored && stored->receiveNotification)
            notification->addTodoNotification(*stored);
        else
            notification->removeTodoNotification(todo);
    });
}

void TodoOptionsSettingViewModel::finish(Result result)
{
    // The parameter hides the signal of the same name, hence `this->`. The result is emitted even
    // when there is no bus.
    emit this->result(result);
    if (!m_control)
        return;
    switch (result) {
    case Result::didUpdateTodo:
    case Result::didUpdateAlarm:
        m_control->execute(Event::reloadCalendar());
        break;
    case Result::didSuccessChangeDate:
        // Text and alarm changes leave the sheet open, whereas a move to another day reloads the
        // calendar and then dismisses it.
        m_control->execute(Event::reloadCalendar());
        emit m_control->dismiss(PresentType::todoSetting(m_todoModel));
        break;
    case Result::didSuccessDelay:
        emit m_control->present(PresentType::imageToast(delayImageName, localized(QStringLiteral("toast_tomorrow"))));
        m_control->execute(Event::reloadCalendar());
        emit m_control->dismiss(PresentType::todoSetting(m_todoModel));
        break;
    }
}
