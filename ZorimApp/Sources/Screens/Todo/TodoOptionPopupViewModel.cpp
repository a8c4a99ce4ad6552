/*
 * Carries out the move of a to-do whose repeat rule or D-day would be lost by it, once the user
 * has agreed. The view model holds both forms of the to-do, the day and the control until update()
 * starts the coroutine move(). That coroutine hands the use case one piece of work, which first
 * applies the type change and then removes the rest of the repeat series, and at the end it asks
 * the control for a calendar reload.
 */
#include "TodoOptionPopupViewModel.h"
#include "TodoUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include <QJSEngine>

namespace {

TodoModel withoutRepeatAndDday(TodoModel todo)
{
    todo.options.removeIf([](const TodoOption& option) {
        return option.kind() == TodoOption::Kind::repeat || option.kind() == TodoOption::Kind::dday;
    });
    return todo;
}

// The series' other occurrences from the first day of its rule through its end day.
void deleteRepeatTodoIfNeeded(TodoBatch& batch, const TodoModel& sourceTodo, const QDateTime& now)
{
    const auto rule = sourceTodo.repeatModel();
    if (!rule || rule->type == RepeatModel::RepeatType::none())
        return;
    // Both bounds fall back to the one `now` passed in: a rule without a start date begins there,
    // and one without an end date stops there.
    const QDateTime start = rule->startDate.value_or(now);
    const QDateTime end = rule->endDate ? Date::startOfNextDay(*rule->endDate) : now;
    for (const QDate& day : batch.readDays(start, end)) {
        TodoBatch::List& list = batch.todayList(day);
        // Runs backwards because a removal shifts only the entries behind it: taking out position
        // 2 of 4 leaves positions 1 and 0 valid.
        for (qsizetype position = list.size() - 1; position >= 0; --position) {
            const auto todo = list.at(position);
            const auto todoRule = todo ? todo->repeatModel() : std::nullopt;
            if (todoRule && todoRule->id == rule->id)
                batch.remove({&list, position});
        }
    }
}

// Everything is taken by value since the caller does not wait for the end; the QPointer turns null
// if the control is destroyed meanwhile.
QCoro::Task<> move(std::shared_ptr<TodoUseCase> useCase, TodoModel sourceTodo, TodoModel destinationTodo,
                   QDateTime selectedDate, QPointer<ZorimControl> control)
{
    const QDateTime now = Clock::now();
    auto work = [sourceTodo, destinationTodo = withoutRepeatAndDday(destinationTodo), selectedDate,
                 now](TodoBatch& batch) {
        TodoUseCase::updateType(batch, sourceTodo, 0, destinationTodo, selectedDate, TodoField::options);
        deleteRepeatTodoIfNeeded(batch, sourceTodo, now);
    };
    try {
        co_await useCase->perform(std::move(work));
    } catch (const std::exception& error) {
        // Nothing was stored; the page follows the store.
        ZRLog::e(error, Logger::todo(), QStringLiteral("TodoOptionPopupViewModel"));
    }
    // Reached after a failure as well, so the calendar reloads in both cases.
    if (control)
        control->execute(ZorimControl::Event::reloadCalendar());
}

} // namespace

TodoOptionPopupViewModel::TodoOptionPopupViewModel(TodoModel sourceTodo, TodoModel destinationTodo,
                                                   QDateTime selectedDate, ZorimControl* control)
    : TodoOptionPopupViewModel(std::move(sourceTodo), std::move(destinationTodo), std::move(selectedDate), control,
                               TodoUseCase::shared())
{
}

TodoOptionPopupViewModel::TodoOptionPopupViewModel(TodoModel sourceTodo, TodoModel destinationTodo,
                                                   QDateTime selectedDate, ZorimControl* control,
                                                   std::shared_ptr<TodoUseCase> useCase)
    : m_useCase(std::move(useCase))
    , m_sourceTodo(std::move(sourceTodo))
    , m_destinationTodo(std::move(destinationTodo))
    , m_selectedDate(std::move(selectedDate))
    , m_control(control)
{
    // Shared pointers own this object, so the QML engine's garbage collector must not delete it
    // too.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

TodoOptionPopupViewModel::~TodoOptionPopupViewModel() = default;

void TodoOptionPopupViewModel::update()
{
    if (m_hasStarted)
        return;
    // Set before the move starts and not cleared in this class, so a second call, such as a double
    // tap, cannot move the to-do twice.
    m_hasStarted = true;
    move(m_useCase, m_sourceTodo, m_destinationTodo, m_selectedDate, m_control);
}
