#include "TodoFetch.h"
#include "TodoEntity.h"

#include "Common/Date.h"

#include "ObjectValues.h"

using Platform::FetchRequest;
using Platform::Predicate;

namespace TodoFetch {

FetchRequest sorted(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request(entityName);
    request.setPredicate(std::move(predicate));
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
    return Predicate::andPredicate({Predicate::greaterOrEqual(dateKey, Date::startOfDay(start)),
                                    Predicate::less(dateKey, Date::startOfDay(end))});
}

QList<TodoModel> records(const QList<Platform::ObjectValues>& objects)
{
    QList<TodoModel> models;
    models.reserve(objects.size());
    for (const Platform::ObjectValues& object : objects) {
        if (auto model = TodoEntity::toModel(object))
            models.append(std::move(*model));
    }
    return models;
}

} // namespace TodoFetch
