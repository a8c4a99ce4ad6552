#include "TodoOptionPopupViewModel.h"
#include "Data/AppError.h"
#include "Data/TodoUseCase.h"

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

QCoro::Task<> move(std::shared_ptr<TodoUseCase> useCase, TodoModel sourceTodo, TodoModel destinationTodo,
                   QDateTime selectedDate, QPointer<ZorimControl> control)
{
    auto work = [sourceTodo, destinationTodo = withoutRepeatAndDday(destinationTodo), selectedDate](TodoBatch& batch) {
        TodoUseCase::updateType(batch, sourceTodo, 0, destinationTodo, selectedDate, TodoField::options);
        // The rest of the series, every date: the moved to-do has left the day lists by now.
        const auto rule = sourceTodo.repeatModel();
        if (rule && rule->type != RepeatModel::RepeatType::none())
            TodoUseCase::deleteSeries(batch, rule->id);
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
