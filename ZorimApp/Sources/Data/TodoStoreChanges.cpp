#include "TodoStoreChanges.h"

#include "Common/Date.h"

#include "NotificationCenter.h"
#include "PersistentStoreCoordinator.h"
#include "SavedChanges.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

namespace {

TodoStoreChange changeOf(const Platform::Notification& notification)
{
    TodoStoreChange change;
    if (notification.userInfo.value(Platform::PersistentStoreReplacedKey).toBool())
        return {.today = true, .someday = true, .everyDay = true, .days = {}, .todayIds = std::nullopt};
    const auto saved = notification.userInfo.value(Platform::PersistentStoreChangesKey).value<Platform::SavedChanges>();
    const QString dateKey = QStringLiteral("date");
    const QString idKey = QStringLiteral("id");
    for (const Platform::ObjectChange& object : saved.changes) {
        if (object.id.entityName == SomedayTodo::entityName) {
            change.someday = true;
        } else if (object.id.entityName == TodayTodo::entityName) {
            change.today = true;
            const QVariant id = object.identity.isValid() ? object.identity : object.values.value(idKey);
            if (id.isValid() && change.todayIds)
                change.todayIds->insert(id.toUuid());
            else
                change.todayIds.reset();
            const auto date = object.values.constFind(dateKey);
            if (date == object.values.cend())
                change.everyDay = true;
            else if (date->isValid())
                change.days.insert(Date::startOfDay(date->toDateTime()).date());
        }
    }
    return change;
}

} // namespace

TodoStoreChanges& TodoStoreChanges::shared()
{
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
            QMetaObject::invokeMethod(this, [this, change] { emit changed(change); }, Qt::QueuedConnection);
        },
        this);
}

TodoStoreChanges::~TodoStoreChanges()
{
    Platform::NotificationCenter::defaultCenter().removeObservers(this);
}
