#include "TodoEntity.h"
#include "JsonReading.h"
#include "TodoOptionList.h"

#include "Common/Logger.h"
#include "Common/ZRLog.h"

#include "ManagedObject.h"

namespace TodoEntity {

namespace {
QVariant storedDate(const std::optional<QDateTime>& date)
{
    return date ? QVariant(date->toUTC()) : QVariant();
}

QList<TodoOption> readOptions(const Platform::ManagedObject& entity)
{
    const auto data = entity.typedValue<QByteArray>(QStringLiteral("options"));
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
    return type == TodoModel::TodoType::someday ? somedayTodo : todayTodo;
}

Platform::ManagedObject& make(Platform::ManagedObject& entity, const TodoModel& model)
{
    entity.setValue(QStringLiteral("id"), model.id);
    entity.setValue(QStringLiteral("todo"), model.todo);
    entity.setValue(QStringLiteral("date"), storedDate(model.date));
    entity.setValue(QStringLiteral("timeZone"), model.timeZone ? QVariant(*model.timeZone) : QVariant());
    entity.setValue(QStringLiteral("receiveNotification"), model.receiveNotification);
    entity.setValue(QStringLiteral("completed"), model.completed);
    entity.setValue(QStringLiteral("options"), TodoOptionList::encode(model.options));
    entity.setValue(QStringLiteral("index"), model.index);
    return entity;
}

void update(Platform::ManagedObject& entity, const TodoModel& model)
{
    entity.setValue(QStringLiteral("todo"), model.todo);
    entity.setValue(QStringLiteral("completed"), model.completed);
    entity.setValue(QStringLiteral("date"), storedDate(model.date));
    entity.setValue(QStringLiteral("index"), model.index);
    entity.setValue(QStringLiteral("options"), TodoOptionList::encode(model.options));
    entity.setValue(QStringLiteral("receiveNotification"), model.receiveNotification);
}

std::optional<TodoModel> toModel(const Platform::ManagedObject& entity)
{
    const auto id = entity.typedValue<QUuid>(QStringLiteral("id"));
    if (!id)
        return std::nullopt;
    const auto todo = entity.typedValue<QString>(QStringLiteral("todo"));
    if (!todo)
        return std::nullopt;
    const auto date = entity.typedValue<QDateTime>(QStringLiteral("date"));
    return TodoModel{
        .id = *id,
        .type = entity.entityName() == somedayTodo ? TodoModel::TodoType::someday : TodoModel::TodoType::today,
        .index = entity.typedValue<qint64>(QStringLiteral("index")).value_or(0),
        .todo = *todo,
        .date = date ? std::optional(date->toLocalTime()) : std::nullopt,
        .timeZone = entity.typedValue<QString>(QStringLiteral("timeZone")),
        .receiveNotification = entity.typedValue<bool>(QStringLiteral("receiveNotification")).value_or(false),
        .completed = entity.typedValue<bool>(QStringLiteral("completed")).value_or(false),
        .options = readOptions(entity),
    };
}

} // namespace TodoEntity
