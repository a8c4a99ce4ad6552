#include "TodoFetch.h"
#include "TodoEntity.h"

#include "LentValues.h"
#include "ManagedObjectContext.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

using Platform::FetchRequest;
using Platform::Predicate;

namespace TodoFetch {

namespace {

const QString indexKey = QStringLiteral("index");

// Equal indexes (left by merging two machines' lists) fall in one order everywhere.
QList<Platform::SortDescriptor> readOrder()
{
    return {{indexKey, true}, {QStringLiteral("id"), true}};
}

bool sortsInReadOrder(const FetchRequest& request)
{
    const QList<Platform::SortDescriptor> sorts = request.sortDescriptors();
    const QList<Platform::SortDescriptor> expected = readOrder();
    return std::equal(
        sorts.cbegin(), sorts.cend(), expected.cbegin(), expected.cend(),
        [](const auto& left, const auto& right) { return left.key == right.key && left.ascending == right.ascending; });
}

void appendRecords(Platform::ManagedObjectContext& context, const FetchRequest& request,
                   const std::function<void(const Platform::LentValues&, TodoModel&&)>& take)
{
    context.fetchValues(request, [&take](const Platform::LentValues& object) {
        if (auto model = TodoEntity::toModel(object))
            take(object, std::move(*model));
    });
}

} // namespace

FetchRequest unsorted(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request(entityName);
    request.setPredicate(std::move(predicate));
    return request;
}

FetchRequest sorted(const QString& entityName, std::optional<Predicate> predicate)
{
    FetchRequest request = unsorted(entityName, std::move(predicate));
    request.setSortDescriptors(readOrder());
    return request;
}

FetchRequest byId(const QString& entityName, const QUuid& id)
{
    FetchRequest request = sorted(entityName, Predicate::equal(QStringLiteral("id"), id));
    request.setFetchLimit(1);
    return request;
}

Predicate dayWindow(QDate first, QDate end)
{
    return Predicate::onListDays(first, end);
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
    if (request.fetchLimit() > 0 || !sortsInReadOrder(request)) {
        appendRecords(context, request,
                      [&models](const Platform::LentValues&, TodoModel&& model) { models.append(std::move(model)); });
        return models;
    }
    // Read as stored and put in order here: the rows then stream into records, with no row of
    // values made and sorted first. A stored index that cannot be read comes first, as the
    // store orders a missing value.
    struct Place
    {
        bool indexRead;
        ReadOrder order;
        auto operator<=>(const Place&) const = default;
    };
    // Room for a day's list up front: growing a list of records one by one costs more than its reads.
    constexpr qsizetype usualRows = 32;
    std::vector<Place> places;
    places.reserve(usualRows);
    QList<TodoModel> read;
    read.reserve(usualRows);
    FetchRequest asStored = request;
    asStored.setSortDescriptors({});
    appendRecords(context, asStored, [&](const Platform::LentValues& object, TodoModel&& model) {
        places.push_back({object.typedValue<qint64>(indexKey).has_value(), ReadOrder::of(model)});
        read.append(std::move(model));
    });
    std::vector<qsizetype> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&places](qsizetype left, qsizetype right) {
        return places[size_t(left)] < places[size_t(right)];
    });
    models.reserve(read.size());
    for (const qsizetype at : order)
        models.append(std::move(read[at]));
    return models;
}

} // namespace TodoFetch
