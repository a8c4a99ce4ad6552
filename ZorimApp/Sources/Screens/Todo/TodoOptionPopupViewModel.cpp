#include "TodoOptionPopupViewModel.h"
#include "TodoUseCase.h"

#include "Common/Clock.h"
#include "Common/Date.h"

namespace {

TodoModel withoutRepeatAndDday(TodoModel todo)
{
    todo.options.removeIf([](const TodoOption& option) {
        return option.kind() == TodoOption::Kind::repeat || option.kind() == TodoOption::Kind::dday;
    });
    return todo;
}

// The series' other occurrences from the first day of its rule through its end day.
QCoro::Task<> deleteRepeatTodoIfNeeded(std::shared_ptr<TodoUseCase> useCase, TodoModel sourceTodo)
{
    const auto rule = sourceTodo.repeatModel();
    if (!rule || rule->type == RepeatModel::RepeatType::none())
        co_return;
    const QDateTime start = rule->startDate.value_or(Clock::now());
    const QDateTime end = rule->endDate ? Date::addDay(*rule->endDate, 1) : Clock::now();
    const QList<TodoModel> window = co_await useCase->todayTodos(start, end);
    QList<TodoModel> series;
    for (const TodoModel& todo : window) {
        const auto todoRule = todo.repeatModel();
        if (todoRule && todoRule->id == rule->id)
            series.append(todo);
    }
    for (const TodoModel& todo : series)
        co_await useCase->deleteTodo(todo, todo.id == series.last().id);
}

QCoro::Task<> move(std::shared_ptr<TodoUseCase> useCase, TodoModel sourceTodo, TodoModel destinationTodo,
                   QDateTime selectedDate, QPointer<ZorimControl> control)
{
    try {
        co_await useCase->updateType(sourceTodo, {0, withoutRepeatAndDday(destinationTodo)}, true, selectedDate);
        co_await deleteRepeatTodoIfNeeded(useCase, sourceTodo);
    } catch (...) {
        // A failed store call ends the move silently; the page still shows the store.
    }
    if (control)
        control->execute(ZorimControl::Event::reloadCalendar());
}

} // namespace

TodoOptionPopupViewModel::TodoOptionPopupViewModel(TodoModel sourceTodo, TodoModel destinationTodo,
                                                   QDateTime selectedDate, ZorimControl* control)
    : TodoOptionPopupViewModel(std::move(sourceTodo), std::move(destinationTodo), std::move(selectedDate), control,
                               std::make_shared<TodoUseCase>())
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
}

TodoOptionPopupViewModel::~TodoOptionPopupViewModel() = default;

void TodoOptionPopupViewModel::update()
{
    if (m_hasStarted)
        return;
    m_hasStarted = true;
    move(m_useCase, m_sourceTodo, m_destinationTodo, m_selectedDate, m_control);
}
