#include "TodoOptionPopupViewModel.h"
#include "Data/AppError.h"
#include "Data/TodoDay.h"
#include "Data/TodoUseCase.h"

#include "Common/Clock.h"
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

// The days of a series the move stops, [first, end): from the rule's start through its end
// day; without a start from today, without an end up to today. A rule with neither has none.
struct SeriesWindow
{
    QDate first;
    QDate end;

    static SeriesWindow of(const RepeatModel& rule, const std::optional<QString>& zone)
    {
        const QDate today = TodoDay::chosen(Clock::now());
        return {rule.startDate ? TodoDay::of(rule.startDate, zone) : today,
                rule.endDate ? TodoDay::of(rule.endDate, zone).addDays(1) : today};
    }
    bool holds(QDate day) const { return day >= first && day < end; }
};

QCoro::Task<> move(std::shared_ptr<TodoUseCase> useCase, TodoModel sourceTodo, TodoModel destinationTodo,
                   QDateTime selectedDate, QPointer<ZorimControl> control)
{
    const auto rule = sourceTodo.repeatModel();
    const bool stopsSeries = rule && rule->type != RepeatModel::RepeatType::none();
    const SeriesWindow window = stopsSeries ? SeriesWindow::of(*rule, sourceTodo.timeZone) : SeriesWindow{};
    auto work = [sourceTodo, destinationTodo = withoutRepeatAndDday(destinationTodo), selectedDate, rule, stopsSeries,
                 window](TodoBatch& batch) {
        TodoUseCase::updateType(batch, sourceTodo, 0, destinationTodo, selectedDate, TodoField::options);
        if (!stopsSeries)
            return;
        // The rest of the series in its window: the moved to-do has left the day lists by now.
        for (const TodoModel& todo : TodoUseCase::series(batch, rule->id)) {
            if (window.holds(TodoDay::of(todo)))
                TodoUseCase::deleteTodo(batch, todo);
        }
    };
    try {
        auto writing = AppError::passedOn(useCase->perform(std::move(work)));
        co_await std::move(writing);
    } catch (const AppError& error) {
        // Nothing was stored; the page follows the store.
        ZRLog::e(error, Logger::todo(), QStringLiteral("TodoOptionPopupViewModel"));
    }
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
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

TodoOptionPopupViewModel::~TodoOptionPopupViewModel() = default;

TodoOptionPopupViewModel::Kind TodoOptionPopupViewModel::kind() const
{
    if (m_sourceTodo.repeatModel())
        return Kind::repeat;
    return m_sourceTodo.ddayDate() ? Kind::dday : Kind::none;
}

void TodoOptionPopupViewModel::update()
{
    if (m_hasStarted)
        return;
    m_hasStarted = true;
    move(m_useCase, m_sourceTodo, m_destinationTodo, m_selectedDate, m_control);
}
