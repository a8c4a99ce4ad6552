#include "TodoStoreChanges.h"

#include "TodoDay.h"

#include "NotificationCenter.h"
#include "PersistentStoreCoordinator.h"
#include "SavedChanges.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

namespace {

// The days a to-do dated so is on: in its zone when the change names it, else any that zones
// can tell of the date (a to-do keeps its zone, so an update of the date does not write it).
QSet<QDate> daysOf(const QDateTime& date, const QVariant& zone)
{
    if (zone.isValid() && !zone.isNull())
        return {TodoDay::of(date, zone.toString())};
    const QDate local = TodoDay::chosen(date);
    // Without a zone the neighbouring days count as well: a local date of 10 March gives 9, 10 and
    // 11 March.
    return {local.addDays(-1), local, local.addDays(1)};
}

TodoStoreChange changeOf(const Platform::Notification& notification)
{
    TodoStoreChange change;
    if (notification.userInfo.value(Platform::PersistentStoreReplacedKey).toBool())
        return {.today = true,
                .someday = true,
                .everyDay = true,
                .days = {},
                .todayIds = std::nullopt,
                .deletedIds = std::nullopt};
    const auto saved = notification.userInfo.value(Platform::PersistentStoreChangesKey).value<Platform::SavedChanges>();
    const QString dateKey = QStringLiteral("date");
    const QString idKey = QStringLiteral("id");
    QSet<QUuid> stored; // inserted or written: not deleted in the end
    // Of each list, the ids inserted into it and those deleted from it.
    QSet<QUuid> insertedToday, insertedSomeday, deletedToday, deletedSomeday;
    for (const Platform::ObjectChange& object : saved.changes) {
        const bool isToday = object.id.entityName == TodayTodo::entityName;
        if (!isToday && object.id.entityName != SomedayTodo::entityName)
            continue;
        // The identity goes before the id among the values. When both are missing, a today change
        // leaves todayIds unset and a deletion leaves deletedIds unset.
        const QVariant id = object.identity.isValid() ? object.identity : object.values.value(idKey);
        if (object.type != Platform::PersistentHistoryChangeType::Delete) {
            if (id.isValid())
                stored.insert(id.toUuid());
            if (id.isValid() && object.type == Platform::PersistentHistoryChangeType::Insert)
                (isToday ? insertedToday : insertedSomeday).insert(id.toUuid());
        } else if (id.isValid() && change.deletedIds) {
            change.deletedIds->insert(id.toUuid());
            (isToday ? deletedToday : deletedSomeday).insert(id.toUuid());
        } else {
            change.deletedIds.reset();
        }
        if (!isToday) {
            change.someday = true;
        } else {
            change.today = true;
            if (id.isValid() && change.todayIds)
                change.todayIds->insert(id.toUuid());
            else
                change.todayIds.reset();
            const auto date = object.values.constFind(dateKey);
            // Values without a date cannot tell the day, so every day counts as touched.
            if (date == object.values.cend())
                change.everyDay = true;
            else if (date->isValid())
                change.days.unite(daysOf(date->toDateTime(), object.values.value(QStringLiteral("timeZone"))));
        }
    }
    // Subtracted only after the loop, so it does not matter whether a move lists its deletion or
    // its insertion first.
    if (change.deletedIds)
        change.deletedIds->subtract(stored);
    // For example, an id deleted from today and inserted into someday ends up here and no longer
    // in deletedIds.
    change.movedIds = (deletedToday & insertedSomeday) | (deletedSomeday & insertedToday);
    return change;
}

} // namespace

TodoStoreChanges& TodoStoreChanges::shared()
{
    // The object belongs to the thread of the first call, and that is where its queued signals
    // arrive.
    static TodoStoreChanges instance;
    return instance;
}

TodoStoreChanges::TodoStoreChanges()
{
    Platform::NotificationCenter::defaultCenter().addObserver(
        Platform::PersistentStoreObjectsDidChangeNotification, nullptr,
        [this](const Platform::Notification& notification) {
            const TodoStoreChange change = changeOf(notification);
            if (!change.today && !change.someday)
                return;
            // The change is captured by value because the call runs later, from the event loop of
            // this object's thread. With this object as the context, a call still waiting when it
            // is destroyed is dropped.
            QMetaObject::invokeMethod(
                this, [this, change] { emit changed(change); }, Qt::QueuedConnection);
        },
        this);
}

TodoStoreChanges::~TodoStoreChanges()
{
    // The callback holds a bare pointer to this object, so it must not stay registered after it.
    Platform::NotificationCenter::defaultCenter().removeObservers(this);
}
