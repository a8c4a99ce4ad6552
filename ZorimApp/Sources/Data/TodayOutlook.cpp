#include "TodayOutlook.h"

#include "Data/AppError.h"
#include "Data/TodoFetch.h"

#include "PersistentContainer.h"
#include "PersistentStoreCoordinator.h"
#include "TodayTodo.h"
#include "ZonedDay.h"
#include "ZorimCoreData.h"

namespace {

TodayOutlook readStore(QDate today)
{
    const auto container = ZorimCoreData::readOnlyContainer();
    std::optional<Platform::ObjectStoreError> failure;
    container->loadPersistentStores([&failure](const Platform::PersistentStoreDescription&,
                                               const std::optional<Platform::ObjectStoreError>& error) {
        if (error)
            failure = error;
    });
    if (failure)
        throw *failure;
    const auto store = container->newBackgroundContext();
    TodayOutlook outlook;
    store->performAndWait([&] {
        outlook.today = TodoFetch::records(
            *store, TodoFetch::sorted(TodayTodo::entityName, TodoFetch::dayWindow(today, today.addDays(1))));
        // Past tomorrow's reach every zone tells a later day; within it, on the three days
        // after today, each to-do's own zone does, as the app tells its days. Whether there is
        // any, in no order: a sorted read would sort every later to-do first.
        const QDate tomorrow = today.addDays(1);
        const Platform::Predicate open = Platform::Predicate::equal(QStringLiteral("completed"), false);
        const auto beyond =
            QDateTime::fromMSecsSinceEpoch(Platform::ZonedDay::reach(tomorrow, tomorrow.addDays(1)).second, Qt::UTC);
        const auto anyOpen = [&](const Platform::Predicate& where) {
            Platform::FetchRequest found =
                TodoFetch::unsorted(TodayTodo::entityName, Platform::Predicate::andPredicate({where, open}));
            found.setFetchLimit(1);
            return !store->fetch<TodoManagedObject>(found).isEmpty();
        };
        outlook.anyOpenLater = anyOpen(Platform::Predicate::greaterOrEqual(QStringLiteral("date"), beyond))
            || anyOpen(TodoFetch::dayWindow(tomorrow, tomorrow.addDays(3)));
    });
    return outlook;
}

} // namespace

TodayOutlook TodayOutlook::read(QDate today)
{
    try {
        return readStore(today);
    } catch (...) {
        throw AppError::of(std::current_exception());
    }
}
