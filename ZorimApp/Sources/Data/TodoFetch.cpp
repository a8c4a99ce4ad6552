#include "TodoFetch.h"
#include "TodoEntity.h"

#include "Common/Date.h"

#include "ManagedObjectContext.h"
#include "LentValues.h"

using Platform::FetchRequest;
using Platform::Predicate;

namespace TodoFetch {

FetchRequest unsorted(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request(entityName);
    request.setPredicate(std::move(predicate));
    return request;
}

FetchRequest sorted(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request = unsorted(entityName, std::move(predicate));
    // Equal indexes (left by merging two machines' lists) fall in one order everywhere.
    request.setSortDescriptors({{QStringLiteral("index"), true}, {QStringLiteral("id"), true}});
    return request;
}

FetchRequest byId(const QString& entityName, const QUuid& id)
{
    FetchRequest request = sorted(entityName, Predicate::equal(QStringLiteral("id"), id));
    request.setFetchLimit(1);
    return request;
}

Predicate dayWindow(const QDateTime& start, const QDateTime& end)
{
    const QString dateKey = QStringLiteral("date");
    return Predicate::andPredicate(
        {Predicate::greaterOrEqual(dateKey, Date::startOfDay(start)), Predicate::less(dateKey, Date::startOfDay(end))});
}

ReadOrder ReadOrder::of(const TodoModel& todo)
{
    ReadOrder order{.index = todo.index,
                    .idHigh = quint64(todo.id.data1) << 32 | quint64(todo.id.data2) << 16 | todo.id.data3};
    for (const uchar byte : todo.id.data4)
        order.idLow = order.idLow << 8 | byte;
    return order;
}

QList<TodoModel> records(Platform::ManagedObjectContext& context, const FetchRequest& request)
{
    QList<TodoModel> models;
    context.fetchValues(request, [&models](const Platform::LentValues& object) {
        if (auto model = TodoEntity::toModel(object))
            models.append(std::move(*model));
    });
    return models;
}

} // namespace TodoFetch
