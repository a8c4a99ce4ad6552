#include "TodoEntity.h"
#include "JsonReading.h"
#include "TodoOptionList.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "SomedayTodo.h"
#include "TodayTodo.h"

namespace TodoEntity {

namespace {
QList<TodoOption> readOptions(const TodoManagedObject& entity)
{
    const auto data = entity.options();
    if (!data)
        return {};
    try {
        return TodoOptionList::decode(*data);
    } catch (const CodingError& error) {
        ZRLog::e(error, Logger::coreData(), entity.entityName(), Logger::AnalyticsLogType::coreData);
        return {};
    }
}
} // namespace

QString entityName(TodoModel::TodoType type)
{
    return type == TodoModel::TodoType::someday ? SomedayTodo::entityName : TodayTodo::entityName;
}

void update(TodoManagedObject& entity, const TodoModel& model)
{
    entity.setTodo(model.todo);
    entity.setCompleted(model.completed);
    entity.setDate(model.date);
    entity.setIndex(model.index);
    entity.setOptions(TodoOptionList::encode(model.options));
    entity.setReceiveNotification(model.receiveNotification);
}

TodoManagedObject& make(TodoManagedObject& entity, const TodoModel& model)
{
    entity.setId(model.id);
    entity.setTimeZone(model.timeZone);
    update(entity, model);
    return entity;
}

std::optional<TodoModel> toModel(const TodoManagedObject& entity)
{
    const auto id = entity.id();
    if (!id)
        return std::nullopt;
    const auto todo = entity.todo();
    if (!todo)
        return std::nullopt;
    const auto date = entity.date();
    return TodoModel{
        .id = *id,
        .type = dynamic_cast<const SomedayTodo*>(&entity) ? TodoModel::TodoType::someday : TodoModel::TodoType::today,
        .index = entity.index(),
        .todo = *todo,
        .date = date,
        .timeZone = entity.timeZone(),
        .receiveNotification = entity.receiveNotification(),
        .completed = entity.completed(),
        .options = readOptions(entity),
    };
}

} // namespace TodoEntity
