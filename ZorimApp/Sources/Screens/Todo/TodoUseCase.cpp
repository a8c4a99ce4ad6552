/*
 * Keeps each to-do list in a gapless order while to-dos are created, moved, edited and deleted. An
 * operation takes its turn on the executor, makes sure the affected list is cached, builds the
 * wanted order on a copy and hands that to store(). There the wanted order is compared with the
 * cache, and only what differs, plus the to-do the operation is about, is written. The cache
 * therefore has to keep the indexes as stored, and it changes only after a provider call has
 * succeeded.
 */
#include "TodoUseCase.h"
#include "TodoProviders.h"

#include "Common/Date.h"

#include "ZorimUserDefaults.h"

#include <algorithm>

namespace {

// The calendar day that holds a today to-do's list; undated ones share the null day.
QDate dayOf(const TodoModel& todo)
{
    return todo.date ? Date::startOfDay(*todo.date).date() : QDate();
}

std::optional<qsizetype> positionOf(const QList<TodoModel>& list, const QUuid& id)
{
    const auto found = std::find_if(list.cbegin(), list.cend(), [&id](const TodoModel& t) { return t.id == id; });
    if (found == list.cend())
        return std::nullopt;
    return found - list.cbegin();
}

QList<TodoModel> numberedByPosition(QList<TodoModel> list)
{
    for (qsizetype position = 0; position < list.size(); ++position)
        list[position].index = position;
    return list;
}

void sortByIndex(QList<TodoModel>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const TodoModel& a, const TodoModel& b) { return a.index < b.index; });
}

// The upper limit is the size itself, which means appending: in a list of 2, index 9 becomes 2 and
// -3 becomes 0.
qsizetype clampedPosition(qint64 index, const QList<TodoModel>& list)
{
    return qsizetype(std::clamp<qint64>(index, 0, list.size()));
}

} // namespace

TodoUseCase::TodoUseCase()
    : TodoUseCase(std::make_shared<TodoProviders>())
{
}

TodoUseCase::TodoUseCase(std::shared_ptr<TodoProviding> providers)
    : m_providers(std::move(providers))
{
}

TodoUseCase::~TodoUseCase() = default;

QCoro::Task<TodoUseCase::Lists> TodoUseCase::todos(QDateTime start, QDateTime end)
{
    // Held until the coroutine ends, so no other operation gets in while this one is suspended in
    // a read or write.
    const auto turn = co_await m_executor.turn();
    // Both lists are taken only when both reads succeeded.
    QList<TodoModel> today = co_await m_providers->readTodayTodos(start, end);
    QList<TodoModel> someday = co_await m_providers->readSomedayTodos();
    takeTodayTodos(start, end, today);
    m_somedayTodoList = someday;
    // Callers get positions as indexes, but the cache keeps the stored ones: indexes 0, 2, 5 are
    // returned as 0, 1, 2, and the next write to that list can still see which to-dos need
    // renumbering.
    co_return Lists{numberedByPosition(std::move(today)), numberedByPosition(std::move(someday))};
}

QCoro::Task<QList<TodoModel>> TodoUseCase::somedayTodos()
{
    const auto turn = co_await m_executor.turn();
    m_somedayTodoList = co_await m_providers->readSomedayTodos();
    co_return *m_somedayTodoList;
}

QCoro::Task<QList<TodoModel>> TodoUseCase::todayTodos(QDateTime start, QDateTime end)
{
    const auto turn = co_await m_executor.turn();
    const QList<TodoModel> today = co_await m_providers->readTodayTodos(start, end);
    takeTodayTodos(start, end, today);
    co_return today;
}

QCoro::Task<> TodoUseCase::reorder(TodoModel fromModel, qint64 toIndex, bool needsSave)
{
    const auto turn = co_await m_executor.turn();
    co_await ensureLoaded(fromModel);
    QList<TodoModel> order = cachedList(fromModel);
    // The stored form moves; a to-do missing from the list joins it.
    const auto from = positionOf(order, fromModel.id);
    const TodoModel moved = from ? order.takeAt(*from) : fromModel;
    // The target counts places after the to-do was taken out: moving A to 2 in A, B, C inserts it
    // into B, C and gives B, C, A.
    order.insert(clampedPosition(toIndex, order), moved);
    co_await store(moved, order, std::nullopt, moved.id, needsSave);
}

QCoro::Task<> TodoUseCase::create(TodoModel todo, bool needsSave)
{
    const auto turn = co_await m_executor.turn();
    co_await ensureLoaded(todo);
    QList<TodoModel> order = cachedList(todo);
    order.insert(clampedPosition(todo.index, order), todo);
    co_await store(todo, order, todo.id, std::nullopt, needsSave);
}

QCoro::Task<> TodoUseCase::deleteTodo(TodoModel todo, bool needsSave)
{
    const auto turn = co_await m_executor.turn();
    co_await ensureLoaded(todo);
    co_await deleteAndCloseUp(todo, needsSave);
}

QCoro::Task<> TodoUseCase::update(TodoModel todo, bool needsSave)
{
    const auto turn = co_await m_executor.turn();
    co_await ensureLoaded(todo);
    QList<TodoModel> order = cachedList(todo);
    const auto position = positionOf(order, todo.id);
    // A to-do missing from its list is written as it is, without touching the order or the cache.
    if (!position) {
        co_await m_providers->updateTodo(todo, needsSave);
        co_return;
    }
    // Compared with the cached form, so editing a to-do that was completed before leaves it in its
    // place.
    const bool becomesCompleted = todo.completed && !order.at(*position).completed;
    if (becomesCompleted && ZorimUserDefaults::Setting::needsReorderCompleteTodoToLast().wrappedValue()) {
        order.removeAt(*position);
        order.append(todo);
    } else {
        order[*position] = todo;
    }
    co_await store(todo, order, std::nullopt, todo.id, needsSave);
}

QCoro::Task<> TodoUseCase::updateType(TodoModel oldModel, std::pair<qint64, TodoModel> updatedInfo, bool needsSave,
                                      QDateTime selectedDate)
{
    const auto turn = co_await m_executor.turn();
    auto [position, newModel] = std::move(updatedInfo);
    // Must come before the lists are loaded, because the date decides which day's list the to-do
    // joins.
    if (oldModel.type == TodoModel::TodoType::someday && newModel.type == TodoModel::TodoType::today)
        newModel.date = selectedDate;
    // Both lists are read before the delete, so a failing read ends the operation with nothing
    // changed.
    co_await ensureLoaded(oldModel);
    co_await ensureLoaded(newModel);

    // Calling deleteTodo() here would wait for a second turn while this operation still holds its
    // own.
    co_await deleteAndCloseUp(oldModel, needsSave);

    // Copied after the delete, so a move within one list counts its position without the old
    // entry.
    QList<TodoModel> order = cachedList(newModel);
    order.insert(clampedPosition(position, order), newModel);
    co_await store(newModel, order, newModel.id, std::nullopt, needsSave);
}

void TodoUseCase::takeTodayTodos(const QDateTime& start, const QDateTime& end, const QList<TodoModel>& today)
{
    m_todayTodoLists.clear();
    // Days without to-dos get an empty list too, which tells ensureLoaded() that they were read.
    for (QDate day = Date::startOfDay(start).date(); day < Date::startOfDay(end).date(); day = day.addDays(1))
        m_todayTodoLists.insert(day, {});
    for (const TodoModel& todo : today)
        m_todayTodoLists[dayOf(todo)].append(todo);
}

QCoro::Task<> TodoUseCase::ensureLoaded(const TodoModel& member)
{
    if (member.type == TodoModel::TodoType::someday) {
        if (!m_somedayTodoList)
            m_somedayTodoList = co_await m_providers->readSomedayTodos();
        co_return;
    }
    const QDate day = dayOf(member);
    if (m_todayTodoLists.contains(day))
        co_return;
    QList<TodoModel> list;
    // Undated to-dos belong to no day that a read could ask for.
    if (member.date) {
        const QDateTime start = Date::startOfDay(*member.date);
        const QDateTime end = Date::addDay(start, 1);
        list = co_await m_providers->readTodayTodos(start, end);
    }
    m_todayTodoLists.insert(day, list);
}

QList<TodoModel>& TodoUseCase::cachedList(const TodoModel& member)
{
    if (member.type == TodoModel::TodoType::someday) {
        if (!m_somedayTodoList)
            m_somedayTodoList.emplace();
        return *m_somedayTodoList;
    }
    return m_todayTodoLists[dayOf(member)];
}

QCoro::Task<> TodoUseCase::deleteAndCloseUp(TodoModel todo, bool needsSave)
{
    // The provider goes first: if it throws, the cache still holds the to-do.
    co_await m_providers->deleteTodo(todo, needsSave);
    QList<TodoModel>& cached = cachedList(todo);
    cached.removeIf([&todo](const TodoModel& t) { return t.id == todo.id; });
    const QList<TodoModel> order = cached;
    co_await store(todo, order, std::nullopt, std::nullopt, needsSave);
}

QCoro::Task<> TodoUseCase::store(TodoModel member, QList<TodoModel> order, std::optional<QUuid> createdId,
                                 std::optional<QUuid> changedId, bool needsSave)
{
    const QList<TodoModel> stored = cachedList(member);
    std::optional<TodoModel> created;
    std::optional<TodoModel> changed;
    QList<TodoModel> shifted;
    for (qsizetype position = 0; position < order.size(); ++position) {
        TodoModel todo = order.at(position);
        todo.index = position;
        // An empty optional equals no id, so callers pass nullopt for the role they do not use.
        if (todo.id == createdId) {
            created = todo;
        } else if (todo.id == changedId) {
            changed = todo;
        } else {
            const auto storedPosition = positionOf(stored, todo.id);
            // After deleting A from A, B, C, the others still carry 1 and 2 at positions 0 and 1,
            // so both are written; after deleting C nothing is.
            if (!storedPosition || stored.at(*storedPosition).index != position)
                shifted.append(todo);
        }
    }

    // The created to-do first, the changed one last, as one save.
    QList<TodoModel> writes;
    if (created)
        writes.append(*created);
    writes.append(shifted);
    if (changed)
        writes.append(*changed);
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const TodoModel& write = writes.at(i);
        const bool isLast = i == writes.size() - 1;
        // Three writes with `needsSave` set pass false, false, true; an empty list of writes makes
        // no call at all.
        const bool needsContextSave = isLast ? needsSave : false;
        if (created && write.id == created->id)
            co_await m_providers->createTodo(write, needsContextSave);
        else
            co_await m_providers->updateTodo(write, needsContextSave);
        // The cache follows each write that reached the provider.
        QList<TodoModel>& cached = cachedList(member);
        const auto cachedPosition = positionOf(cached, write.id);
        if (cachedPosition)
            cached[*cachedPosition] = write;
        else
            cached.append(write);
        // Halfway through, two to-dos can share an index. Moving A to the end of A0, B1, C2 first
        // gives A0, B0, C2, then A0, B0, C1, and only the last write brings B0, C1, A2. The stable
        // sort keeps equal ones in their previous order.
        sortByIndex(cached);
    }
}
