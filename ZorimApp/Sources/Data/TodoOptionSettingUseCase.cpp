#include "TodoOptionSettingUseCase.h"

#include "Common/Date.h"
#include "LocalTimeZone.h"
#include "Data/TodoBatch.h"
#include "Data/TodoAlarm.h"
#include "Data/TodoDay.h"
#include "Data/TodoUseCase.h"

#include <functional>

using Type = TodoModel::TodoType;

namespace {

std::optional<TodoBatch::Place> findEither(TodoBatch& batch, const TodoModel& todo)
{
    if (auto place = batch.find(todo))
        return place;
    return batch.find(todo.type == Type::today ? Type::someday : Type::today, todo.id);
}

std::optional<TodoModel> storedAt(TodoBatch& batch, const TodoModel& todo)
{
    const auto place = findEither(batch, todo);
    return place ? place->list->at(place->position) : std::nullopt;
}

// The to-do in the list of the day, where this batch has put it.
std::optional<TodoModel> onDay(TodoBatch& batch, const QUuid& id, QDate day)
{
    TodoBatch::List& list = batch.todayList(day);
    const auto position = list.position(id);
    return position ? list.at(*position) : std::nullopt;
}

QDateTime nineOClock(const QDateTime& day)
{
    return Platform::LocalTimeZone::at(Platform::LocalTimeZone::of(day).date(), QTime(9, 0), false);
}

// Runs `work` in its turn and hands back what it answered there.
template<typename Answer>
QCoro::Task<std::optional<Answer>> answered(TodoUseCase& useCase, std::function<std::optional<Answer>(TodoBatch&)> work)
{
    auto answer = std::make_shared<std::optional<Answer>>();
    auto step = [answer, work = std::move(work)](TodoBatch& batch) { *answer = work(batch); };
    auto task = useCase.perform(std::move(step));
    co_await std::move(task);
    co_return std::move(*answer);
}

std::optional<TodoOptionSettingUseCase::DateChange>
changeDay(TodoBatch& batch, const TodoModel& todo,
          const std::function<std::optional<QDateTime>(const TodoModel&)>& dateOf)
{
    const auto place = batch.find(Type::today, todo.id);
    const auto stored = place ? place->list->at(place->position) : std::nullopt;
    if (!stored)
        return std::nullopt;
    const std::optional<QDateTime> date = dateOf(*stored);
    TodoUseCase::changeDate(batch, *place, date);
    auto moved = onDay(batch, todo.id, TodoDay::of(date, stored->timeZone));
    if (!moved)
        return std::nullopt;
    return TodoOptionSettingUseCase::DateChange{std::move(*moved), stored->date};
}

} // namespace

QList<QDateTime> TodoOptionSettingUseCase::DateChange::days() const
{
    QList<QDateTime> days;
    if (previousDate)
        days.append(*previousDate);
    if (todo.date && (!previousDate || !Date::isSameDay(*previousDate, *todo.date)))
        days.append(*todo.date);
    return days;
}

TodoModel TodoOptionSettingUseCase::withAlarm(TodoModel todo, bool isOn, const QDateTime& now)
{
    todo.options.removeIf([](const TodoOption& option) { return option.kind() == TodoOption::Kind::alarm; });
    if (isOn)
        todo.options.append(TodoOption::alarm(
            TodoAlarm::stored(todo, nineOClock(todo.date ? TodoDay::startOf(TodoDay::of(todo), std::nullopt) : now))));
    todo.receiveNotification = isOn;
    return todo;
}

TodoOptionSettingUseCase::TodoOptionSettingUseCase(std::shared_ptr<TodoUseCase> useCase)
    : m_useCase(std::move(useCase))
{
}

QCoro::Task<std::optional<TodoModel>> TodoOptionSettingUseCase::fetch(TodoModel todo)
{
    std::function<std::optional<TodoModel>(TodoBatch&)> work = [todo](TodoBatch& batch) {
        return storedAt(batch, todo);
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<QList<TodoModel>> TodoOptionSettingUseCase::fetchTodayTodos(QDateTime start, QDateTime end)
{
    auto task = m_useCase->todayTodos(std::move(start), std::move(end));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<TodoModel>> TodoOptionSettingUseCase::updateText(TodoModel todo, QString text)
{
    std::function<std::optional<TodoModel>(TodoBatch&)> work = [todo,
                                                                text](TodoBatch& batch) -> std::optional<TodoModel> {
        const auto place = findEither(batch, todo);
        if (!place)
            return std::nullopt;
        TodoModel values;
        values.todo = text;
        batch.update(*place, values, TodoField::text);
        return place->list->at(place->position);
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<TodoModel>> TodoOptionSettingUseCase::updateAlarm(TodoModel todo, bool isOn, QDateTime now)
{
    std::function<std::optional<TodoModel>(TodoBatch&)> work = [todo, isOn,
                                                                now](TodoBatch& batch) -> std::optional<TodoModel> {
        const auto place = findEither(batch, todo);
        const auto stored = place ? place->list->at(place->position) : std::nullopt;
        if (!stored)
            return std::nullopt;
        const TodoModel values = withAlarm(*stored, isOn, now);
        batch.update(*place, values, {TodoField::options, TodoField::receiveNotification});
        return values;
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<TodoOptionSettingUseCase::DateChange>>
TodoOptionSettingUseCase::delayToTomorrow(TodoModel todo)
{
    std::function<std::optional<DateChange>(TodoBatch&)> work = [todo](TodoBatch& batch) {
        return changeDay(batch, todo, [](const TodoModel& stored) -> std::optional<QDateTime> {
            if (!stored.date)
                return std::nullopt;
            return TodoDay::daysLater(*stored.date, stored.timeZone, 1);
        });
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<TodoOptionSettingUseCase::DateChange>> TodoOptionSettingUseCase::changeDate(TodoModel todo,
                                                                                                      QDateTime date)
{
    std::function<std::optional<DateChange>(TodoBatch&)> work = [todo, date](TodoBatch& batch) {
        return changeDay(batch, todo,
                         [date](const TodoModel& stored) { return TodoDay::chosenFor(date, stored.timeZone); });
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}

QCoro::Task<std::optional<TodoModel>> TodoOptionSettingUseCase::changeTodoType(TodoModel todo, QDateTime selectedDate)
{
    std::function<std::optional<TodoModel>(TodoBatch&)> work =
        [todo, selectedDate](TodoBatch& batch) -> std::optional<TodoModel> {
        const auto place = batch.find(Type::someday, todo.id);
        if (!place)
            return std::nullopt;
        TodoModel moved = todo;
        moved.type = Type::today;
        TodoUseCase::updateType(batch, todo, place->position, moved, selectedDate, {});
        return onDay(batch, todo.id, TodoDay::chosen(selectedDate));
    };
    auto task = answered(*m_useCase, std::move(work));
    co_return co_await std::move(task);
}
