#include "TodoEntity.h"
#include "JsonReading.h"
#include "TodoDay.h"
#include "TodoOptionList.h"
#include "UuidText.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "SomedayTodo.h"
#include "TodayTodo.h"

#include "LentValues.h"

namespace TodoEntity {

namespace {
template<typename Values>
QList<TodoOption> readOptions(const Values& entity)
{
    const auto data = entity.template typedValue<QByteArray>(QStringLiteral("options"));
    if (!data)
        return {};
    try {
        return TodoOptionList::decode(*data);
    } catch (const CodingError& error) {
        ZRLog::e(error, Logger::coreData(), entity.entityName(), Logger::AnalyticsLogType::coreData);
        return {};
    }
}
// A stored to-do without a readable id or text cannot be shown; it is named by its id,
// or by its identity in the store when the id itself cannot be read.
template<typename Values>
void logUnreadable(const Values& entity, const std::optional<QUuid>& id)
{
    const QString name = uuidText(id.value_or(entity.objectID().uuid));
    ZRLog::e(QStringLiteral("stored to-do %1 cannot be read").arg(name), Logger::coreData(), entity.entityName());
}

// Values of an object, or lent by a streamed read: both read alike.
template<typename Values>
std::optional<TodoModel> modelOf(const Values& entity)
{
    const auto id = entity.template typedValue<QUuid>(QStringLiteral("id"));
    const auto todo = entity.template typedValue<QString>(QStringLiteral("todo"));
    if (!id || !todo) {
        logUnreadable(entity, id);
        return std::nullopt;
    }
    const auto date = entity.template typedValue<QDateTime>(QStringLiteral("date"));
    // Kept as an undated to-do, but told apart from one stored without a date.
    if (!date && entity.holdsUnreadableValue(QStringLiteral("date")))
        ZRLog::e(QStringLiteral("stored to-do %1 has a date that cannot be read").arg(uuidText(*id)),
                 Logger::coreData(), entity.entityName());
    return TodoModel{
        .id = *id,
        .type =
            entity.entityName() == SomedayTodo::entityName ? TodoModel::TodoType::someday : TodoModel::TodoType::today,
        .index = entity.template typedValue<qint64>(QStringLiteral("index")).value_or(0),
        .todo = *todo,
        .date = date,
        .timeZone = entity.template typedValue<QString>(QStringLiteral("timeZone")),
        .receiveNotification = entity.template typedValue<bool>(QStringLiteral("receiveNotification")).value_or(false),
        .completed = entity.template typedValue<bool>(QStringLiteral("completed")).value_or(false),
        .options = readOptions(entity),
    };
}
} // namespace

QString entityName(TodoModel::TodoType type)
{
    return type == TodoModel::TodoType::someday ? SomedayTodo::entityName : TodayTodo::entityName;
}

void apply(TodoManagedObject& entity, const TodoModel& model, TodoFields fields)
{
    if (fields.testFlag(TodoField::text))
        entity.setTodo(model.todo);
    if (fields.testFlag(TodoField::completed))
        entity.setCompleted(model.completed);
    if (fields.testFlag(TodoField::date))
        entity.setDate(model.date);
    if (fields.testFlag(TodoField::options))
        entity.setOptions(TodoOptionList::encode(model.options));
    if (fields.testFlag(TodoField::receiveNotification))
        entity.setReceiveNotification(model.receiveNotification);
}

void update(TodoManagedObject& entity, const TodoModel& model)
{
    apply(entity, model,
          {TodoField::text, TodoField::completed, TodoField::date, TodoField::options, TodoField::receiveNotification});
    entity.setIndex(model.index);
}

void copyStoredValues(const TodoManagedObject& from, TodoManagedObject& to)
{
    to.setId(from.id());
    to.setTodo(from.todo());
    to.setCompleted(from.completed());
    to.setDate(from.date());
    to.setIndex(from.index());
    to.setOptions(from.options());
    to.setReceiveNotification(from.receiveNotification());
    to.setTimeZone(from.timeZone());
}

TodoManagedObject& make(TodoManagedObject& entity, const TodoModel& model)
{
    entity.setId(model.id);
    // A dated to-do keeps the zone it was planned in: its day is told in it on every machine.
    entity.setTimeZone(model.timeZone || !model.date ? model.timeZone : TodoDay::plannedZone());
    update(entity, model);
    return entity;
}

std::optional<TodoModel> toModel(const Platform::ObjectValues& entity)
{
    return modelOf(entity);
}

std::optional<TodoModel> toModel(const Platform::LentValues& entity)
{
    return modelOf(entity);
}

} // namespace TodoEntity
