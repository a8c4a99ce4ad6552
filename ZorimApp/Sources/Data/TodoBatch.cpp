/*
 * Edits ordered to-do lists in memory over one object context: a list is fetched on first use,
 * then kept with its unsaved order for the batch's life. Callers find a Place, change the list
 * through it or by position, and the change marks the lists it touches. numberChangedLists has to
 * run after the last change, since only then do positions become stored indexes. A Place holds a
 * plain position, so an insert, move, removal or transfer in its list can make it point at another
 * to-do; find it again afterwards.
 */
#include "TodoBatch.h"
#include "TodoDay.h"
#include "TodoEntity.h"
#include "TodoFetch.h"

#include "Common/Date.h"
#include "LocalTimeZone.h"

#include "ManagedObjectContext.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"
#include "TodoManagedObject.h"

#include <algorithm>
#include <set>

using Platform::Predicate;

namespace {

qsizetype clamped(qsizetype position, qsizetype size)
{
    // The upper bound is size itself, not size - 1, so that an insert can append.
    return std::clamp<qsizetype>(position, 0, size);
}

} // namespace

TodoBatch::List::List(TodoModel::TodoType type, QList<std::shared_ptr<TodoManagedObject>> objects)
    : m_type(type)
    , m_objects(std::move(objects))
{
}

std::optional<TodoModel> TodoBatch::List::at(qsizetype position) const
{
    auto model = TodoEntity::toModel(*m_objects.at(position));
    // The position replaces the stored index, which may be out of date until numberChangedLists
    // has run.
    if (model)
        model->index = position;
    return model;
}

std::optional<qsizetype> TodoBatch::List::position(const QUuid& id) const
{
    const auto found =
        std::find_if(m_objects.cbegin(), m_objects.cend(), [&id](const auto& object) { return object->id() == id; });
    if (found == m_objects.cend())
        return std::nullopt;
    return found - m_objects.cbegin();
}

QList<TodoModel> TodoBatch::List::todos() const
{
    QList<TodoModel> models;
    models.reserve(m_objects.size());
    // Unreadable rows are left out but still count: with one at position 1 of three, the models
    // carry indexes 0 and 2. Use a model's index, not its place in this result, as a list
    // position.
    for (qsizetype position = 0; position < m_objects.size(); ++position) {
        if (auto model = at(position))
            models.append(std::move(*model));
    }
    return models;
}

TodoBatch::TodoBatch(Platform::ManagedObjectContext& context)
    : m_context(context)
{
}

QDate TodoBatch::dayOf(const TodoManagedObject& object)
{
    return TodoDay::of(object.date(), object.timeZone());
}

TodoBatch::List TodoBatch::readList(TodoModel::TodoType type, std::optional<QDate> day)
{
    std::optional<Predicate> predicate;
    if (day) {
        // No day at all means no filter, a valid day means the window up to the next day, and the
        // invalid date selects rows whose date is null.
        predicate = day->isValid() ? TodoFetch::dayWindow(*day, day->addDays(1))
                                   : Predicate::equal(QStringLiteral("date"), QVariant());
    }
    const auto request = TodoFetch::sorted(TodoEntity::entityName(type), std::move(predicate));
    return List(type, m_context.fetch<TodoManagedObject>(request));
}

TodoBatch::List& TodoBatch::somedayList()
{
    if (!m_someday)
        m_someday = readList(TodoModel::TodoType::someday, std::nullopt);
    return *m_someday;
}

TodoBatch::List& TodoBatch::todayList(QDate day)
{
    auto found = m_days.find(day);
    // A day is fetched once; later calls return the same list with the batch's changes in it.
    if (found == m_days.end())
        found = m_days.emplace(day, readList(TodoModel::TodoType::today, day)).first;
    return found->second;
}

QList<QDate> TodoBatch::readDays(QDate first, QDate end)
{
    QList<QDate> days;
    // The end is excluded: 3 May to 6 May gives 3, 4 and 5 May. An invalid first day gives none.
    for (QDate day = first; day.isValid() && day < end; day = day.addDays(1))
        days.append(day);
    if (days.isEmpty())
        return days;
    const bool allRead =
        std::all_of(days.cbegin(), days.cend(), [this](const QDate& day) { return m_days.contains(day); });
    if (allRead)
        return days;
    const auto request = TodoFetch::sorted(TodayTodo::entityName, TodoFetch::dayWindow(first, end));
    std::map<QDate, QList<std::shared_ptr<TodoManagedObject>>> byDay;
    for (auto& object : m_context.fetch<TodoManagedObject>(request)) {
        // The day must be told before the object is moved from. Appending in fetch order keeps
        // each day's list sorted.
        const QDate day = dayOf(*object);
        byDay[day].append(std::move(object));
    }
    for (const QDate& day : std::as_const(days)) {
        // A list read earlier is kept, because it may hold unsaved changes and Places may point to
        // it. A day without to-dos gets an empty list, which spares a later fetch.
        if (!m_days.contains(day))
            m_days.emplace(day, List(TodoModel::TodoType::today, std::move(byDay[day])));
    }
    return days;
}

QList<TodoModel> TodoBatch::todayTodosWhere(const Predicate& candidates,
                                            const std::function<bool(const TodoModel&)>& test)
{
    std::set<QDate> days;
    std::set<QUuid> ids;
    for (const auto& object :
         m_context.fetch<TodoManagedObject>(TodoFetch::unsorted(TodayTodo::entityName, candidates))) {
        days.insert(dayOf(*object));
        ids.insert(object->id().value_or(QUuid()));
    }
    // Each run of following days is read with one fetch.
    for (auto day = days.cbegin(); day != days.cend();) {
        auto last = day;
        // Days 3, 4, 5 and 9 give one fetch for 3 to 5 and a separate one for 9. The invalid date
        // has no following day, so it is read alone through todayList.
        while (std::next(last) != days.cend() && day->isValid() && *std::next(last) == last->addDays(1))
            ++last;
        if (day->isValid() && last != day)
            readDays(*day, last->addDays(1));
        else
            todayList(*day);
        day = std::next(last);
    }
    QList<TodoModel> found;
    for (const QDate& day : days) {
        for (TodoModel& todo : todayList(day).todos()) {
            // The test sees the to-do as it stands in the batch's list, with its position as
            // index. The id check keeps out the day's other to-dos, which the candidates predicate
            // did not match.
            if (ids.contains(todo.id) && test(todo))
                found.append(std::move(todo));
        }
    }
    return found;
}

TodoBatch::List& TodoBatch::listFor(const TodoModel& todo)
{
    return todo.type == TodoModel::TodoType::someday ? somedayList() : todayList(TodoDay::of(todo));
}

std::optional<TodoBatch::Place> TodoBatch::find(TodoModel::TodoType type, const QUuid& id)
{
    List* list = nullptr;
    if (type == TodoModel::TodoType::someday) {
        list = &somedayList();
    } else {
        // The day as stored now, or as this batch has changed it.
        const auto found = m_context.fetch<TodoManagedObject>(TodoFetch::byId(TodayTodo::entityName, id));
        if (found.isEmpty())
            return std::nullopt;
        list = &todayList(dayOf(*found.first()));
    }
    const auto position = list->position(id);
    if (!position)
        return std::nullopt;
    return Place{list, *position};
}

std::optional<TodoBatch::Place> TodoBatch::find(const TodoModel& todo)
{
    // That day's list is read for the write anyway; the lookup by id is left for a copy that
    // another writer has since moved to another day.
    if (todo.type == TodoModel::TodoType::today && todo.date) {
        List& list = todayList(TodoDay::of(todo));
        if (const auto position = list.position(todo.id))
            return Place{&list, *position};
    }
    return find(todo.type, todo.id);
}

void TodoBatch::insert(List& list, qsizetype position, const TodoModel& todo)
{
    const auto object = m_context.insertNewObject<TodoManagedObject>(TodoEntity::entityName(list.type()));
    // This writes the model's own index; numberChangedLists corrects it if it differs from the
    // position.
    TodoEntity::make(*object, todo);
    list.m_objects.insert(clamped(position, list.size()), object);
    list.m_changed = true;
}

void TodoBatch::move(List& list, qsizetype from, qsizetype to)
{
    // The target is the position after the move: taking 0 to 2 in A B C D gives B C A D. The list
    // must hold the to-do at from, so it is never empty here.
    const qsizetype at = clamped(to, list.size() - 1);
    list.m_objects.move(from, at);
    list.m_objects.at(at)->markMoved();
    list.m_changed = true;
}

void TodoBatch::update(const Place& place, const TodoModel& values, TodoFields fields)
{
    // The date is masked out even when named, since a new date could leave the to-do in the wrong
    // day's list.
    TodoEntity::apply(*place.list->m_objects.at(place.position), values, fields & ~TodoFields(TodoField::date));
    place.list->m_changed = true;
}

void TodoBatch::remove(const Place& place)
{
    // Taking the object out shifts everything behind it down by one.
    m_context.deleteObject(place.list->m_objects.takeAt(place.position));
    place.list->m_changed = true;
}

std::optional<QByteArray> TodoBatch::storedOptions(const Place& place) const
{
    return place.list->m_objects.at(place.position)->options();
}

void TodoBatch::setStoredOptions(const Place& place, const QByteArray& options)
{
    place.list->m_objects.at(place.position)->setOptions(options);
    place.list->m_changed = true;
}

void TodoBatch::transfer(const Place& from, List& target, qsizetype position, const TodoModel& values,
                         TodoFields fields)
{
    // The pointer keeps the object alive between the lists. The source is marked changed too, so
    // that its gap is numbered away.
    std::shared_ptr<TodoManagedObject> object = from.list->m_objects.takeAt(from.position);
    from.list->m_changed = true;
    if (target.type() != from.list->type()) {
        // An object cannot change its entity, so a new one takes over the stored values, the id
        // included, and the old one is deleted.
        const auto moved = m_context.insertNewObject<TodoManagedObject>(TodoEntity::entityName(target.type()));
        TodoEntity::copyStoredValues(*object, *moved);
        // Put on a day here and now: planned in this zone.
        if (target.type() == TodoModel::TodoType::today)
            moved->setTimeZone(TodoDay::plannedZone());
        m_context.deleteObject(object);
        object = moved;
    }
    // Applied after the copy, so the named fields win over the stored ones. Unlike in update, the
    // date may be among them; the caller must choose a target that fits it.
    TodoEntity::apply(*object, values, fields);
    object->markMoved();
    // When source and target are the same list, position counts without the to-do taken out: in A
    // B C, sending A to 3 is clamped to 2, the end.
    target.m_objects.insert(clamped(position, target.size()), object);
    target.m_changed = true;
}

TodoBatch::ChangedLists TodoBatch::numberChangedLists()
{
    ChangedLists changed;
    const auto number = [&changed](List& list) {
        if (!list.m_changed)
            return;
        for (qsizetype position = 0; position < list.size(); ++position) {
            // After the first of A, B, C is removed, B and C are rewritten as 0 and 1, while a row
            // already numbered right is not touched.
            if (list.m_objects.at(position)->index() != position)
                list.m_objects.at(position)->setIndex(position);
        }
        (list.type() == TodoModel::TodoType::someday ? changed.someday : changed.today) = true;
    };
    if (m_someday)
        number(*m_someday);
    for (auto& [day, list] : m_days)
        number(list);
    return changed;
}
