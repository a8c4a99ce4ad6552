#include "TodoUseCase.h"

#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoDay.h"
#include "Data/UuidText.h"

#include "Predicate.h"

#include "ZorimUserDefaults.h"

namespace {

QList<TodoModel> numberedByPosition(QList<TodoModel> list)
{
    // Indexes 0, 2, 5 come back as 0, 1, 2. Only the returned copies change; nothing is written to
    // the store.
    for (qsizetype position = 0; position < list.size(); ++position)
        list[position].index = position;
    return list;
}

} // namespace

std::shared_ptr<TodoUseCase> TodoUseCase::shared()
{
    static const auto instance =
        std::make_shared<TodoUseCase>(TodayTodoProvider::shared(), SomedayTodoProvider::shared());
    return instance;
}

// Both providers are kept as references, so they must outlive this object.
TodoUseCase::TodoUseCase(TodayTodoProvider& todayTodoProvider, SomedayTodoProvider& somedayTodoProvider)
    : m_todayTodoProvider(todayTodoProvider)
    , m_somedayTodoProvider(somedayTodoProvider)
{
}

QCoro::Task<TodoUseCase::Lists> TodoUseCase::todos(QDateTime start, QDateTime end)
{
    // Held until the coroutine ends, so no write made through this instance falls between the two
    // reads.
    const auto turn = co_await m_executor.turn();
    QList<TodoModel> today = co_await m_todayTodoProvider.readTodo(start, end);
    QList<TodoModel> someday = co_await m_somedayTodoProvider.readTodo();
    co_return Lists{numberedByPosition(std::move(today)), numberedByPosition(std::move(someday))};
}

QCoro::Task<QList<TodoModel>> TodoUseCase::somedayTodos()
{
    const auto turn = co_await m_executor.turn();
    co_return co_await m_somedayTodoProvider.readTodo();
}

QCoro::Task<QList<TodoModel>> TodoUseCase::todayTodos(QDateTime start, QDateTime end)
{
    const auto turn = co_await m_executor.turn();
    co_return co_await m_todayTodoProvider.readTodo(start, end);
}

QCoro::Task<> TodoUseCase::perform(std::function<void(TodoBatch&)> work)
{
    // The writing operations take their turn here and not before they call perform. The local
    // keeps the turn until the batch has finished or thrown.
    const auto turn = co_await m_executor.turn();
    // Both lists are written through one context, so a move between them is one transaction.
    co_await m_todayTodoProvider.batch(std::move(work));
}

QCoro::Task<> TodoUseCase::reorder(TodoModel fromModel, qint64 toIndex)
{
    auto work = [fromModel, toIndex](TodoBatch& batch) { reorder(batch, fromModel, toIndex); };
    co_await perform(std::move(work));
}

QCoro::Task<> TodoUseCase::create(TodoModel todo)
{
    auto work = [todo](TodoBatch& batch) { create(batch, todo); };
    co_await perform(std::move(work));
}

QCoro::Task<> TodoUseCase::deleteTodo(TodoModel todo)
{
    auto work = [todo](TodoBatch& batch) { deleteTodo(batch, todo); };
    co_await perform(std::move(work));
}

QCoro::Task<> TodoUseCase::update(TodoModel todo, TodoFields fields)
{
    // Read here: settings belong to the GUI thread.
    const bool movesCompletedToEnd = fields.testFlag(TodoField::completed) && todo.completed
        && ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().wrappedValue();
    auto work = [todo, fields, movesCompletedToEnd](TodoBatch& batch) {
        update(batch, todo, fields, movesCompletedToEnd);
    };
    co_await perform(std::move(work));
}

QCoro::Task<> TodoUseCase::updateType(TodoModel oldModel, std::pair<qint64, TodoModel> updatedInfo,
                                      QDateTime selectedDate, TodoFields fields)
{
    auto work = [oldModel, updatedInfo = std::move(updatedInfo), selectedDate, fields](TodoBatch& batch) {
        updateType(batch, oldModel, updatedInfo.first, updatedInfo.second, selectedDate, fields);
    };
    co_await perform(std::move(work));
}

void TodoUseCase::reorder(TodoBatch& batch, const TodoModel& fromModel, qint64 toIndex)
{
    // The starting position comes from the batch and not from the index in fromModel, which may be
    // out of date by the time this turn comes.
    if (const auto place = batch.find(fromModel))
        batch.move(*place->list, place->position, toIndex);
}

void TodoUseCase::create(TodoBatch& batch, const TodoModel& todo)
{
    batch.insert(batch.listFor(todo), todo.index, todo);
}

void TodoUseCase::deleteTodo(TodoBatch& batch, const TodoModel& todo)
{
    if (const auto place = batch.find(todo))
        batch.remove(*place);
}

QCoro::Task<QList<TodoModel>> TodoUseCase::deleteSeries(QUuid ruleId)
{
    // Filled on the store's queue; read here only after the batch has ended.
    auto deleted = std::make_shared<QList<TodoModel>>();
    auto work = [ruleId, deleted](TodoBatch& batch) { *deleted = deleteSeries(batch, ruleId); };
    co_await perform(std::move(work));
    co_return *deleted;
}

QList<TodoModel> TodoUseCase::series(TodoBatch& batch, const QUuid& ruleId)
{
    // A member's options spell the rule's id.
    const auto candidates = Platform::Predicate::contains(QStringLiteral("options"), uuidText(ruleId));
    // The predicate only matches text, so it can let through options that hold this id in some
    // other place. The parsed rule decides.
    return batch.todayTodosWhere(candidates, [&ruleId](const TodoModel& todo) {
        const auto rule = todo.repeatModel();
        return rule && rule->id == ruleId;
    });
}

QList<TodoModel> TodoUseCase::deleteSeries(TodoBatch& batch, const QUuid& ruleId)
{
    const QList<TodoModel> deleted = series(batch, ruleId);
    for (const TodoModel& todo : deleted) {
        TodoBatch::List& list = batch.todayList(TodoDay::of(todo));
        // Looked up anew for each to-do, because a removal closes the gap: with members at 1 and 3
        // of one day, the second is at 2 once the first is gone.
        if (const auto position = list.position(todo.id))
            batch.remove({&list, *position});
    }
    return deleted;
}

void TodoUseCase::update(TodoBatch& batch, const TodoModel& todo, TodoFields fields, bool movesCompletedToEnd)
{
    const auto place = batch.find(todo);
    if (!place)
        return;
    const auto stored = place->list->at(place->position);
    if (fields.testFlag(TodoField::date)) {
        // A date other than the stored one names the day chosen here.
        TodoModel values = todo;
        if (stored && todo.date != stored->date)
            values.date = TodoDay::chosenFor(todo.date, stored->timeZone);
        // The day is worked out in the stored to-do's zone, not in the one the caller's model
        // carries.
        const QDate day = TodoDay::of(values.date, stored ? stored->timeZone : std::nullopt);
        if (stored && values.date != stored->date && day != TodoDay::of(*stored))
            batch.transfer(*place, batch.todayList(day), todo.index, values, fields);
        else
            batch.transfer(*place, *place->list, place->position, values, fields);
        return;
    }
    // A to-do that was already completed stays where it is.
    const bool becomesCompleted = movesCompletedToEnd && stored && !stored->completed;
    batch.update(*place, todo, fields);
    // The to-do is still counted in its own list, so the last place is size() - 1: position 3 in a
    // list of 4.
    if (becomesCompleted)
        batch.move(*place->list, place->position, place->list->size() - 1);
}

void TodoUseCase::updateType(TodoBatch& batch, const TodoModel& oldModel, qint64 position, TodoModel newModel,
                             const QDateTime& selectedDate, TodoFields fields)
{
    // Only a to-do that comes from someday into today is given the selected date and the planned
    // zone; in other cases the date in newModel stands. This has to happen before listFor is asked
    // for the list newModel belongs in.
    if (oldModel.type == TodoModel::TodoType::someday && newModel.type == TodoModel::TodoType::today) {
        newModel.date = selectedDate;
        newModel.timeZone = TodoDay::plannedZone();
    }
    const auto from = batch.find(oldModel);
    if (!from)
        return;
    // The date is added to the caller's fields, so that the date set above is written even when
    // the caller named no field.
    batch.transfer(*from, batch.listFor(newModel), position, newModel, fields | TodoField::date);
}

void TodoUseCase::changeDate(TodoBatch& batch, const TodoBatch::Place& place, const std::optional<QDateTime>& date)
{
    const auto stored = place.list->at(place.position);
    const QDate day = TodoDay::of(date, stored ? stored->timeZone : std::nullopt);
    // An equal date settles it at once; otherwise the old and new days are compared, so a new time
    // on the same day also counts as staying.
    const bool staysOnDay = stored && (stored->date == date || TodoDay::of(*stored) == day);
    TodoBatch::List& target = staysOnDay ? *place.list : batch.todayList(day);
    // On another day the to-do is not in the target list yet, so the end is size() itself:
    // position 3 in a list of 3.
    const qsizetype position = staysOnDay ? place.position : target.size();
    // Just the date is filled in. The single field flag passed below keeps the default text,
    // completion and the rest from being taken as new values.
    TodoModel values;
    values.date = date;
    batch.transfer(place, target, position, values, TodoField::date);
}
