/*
 * Schedules to-do alarms and daily briefs as pending notification requests and sets the app badge,
 * reading the store in coroutines. A to-do's request is named by its id and a brief's by a prefix
 * and its day, so the pending list can be searched for either kind. Store changes drive the work:
 * deleted to-dos lose their alarms, moved ones get them renewed, a changed day recounts the badge,
 * and a remote import starts a full alignment. Several coroutines hold a weak pointer to the
 * shared state and check it after a wait, before using the service or the centre again.
 */
#include "ZRNotification.h"

#include "Bundle.h"
#include "Common/AnalyticsLog.h"
#include "Common/Clock.h"
#include "Common/Date.h"
#include "Data/AppError.h"
#include "LocalTimeZone.h"
#include "Common/Localized.h"
#include "Common/ZRLog.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayOutlook.h"
#include "Data/TodayTodoProvider.h"
#include "Data/TodoAlarm.h"
#include "Data/TodoDay.h"
#include "Data/TodoStoreChanges.h"
#include "Data/UuidText.h"
#include "NotificationCenter.h"
#include "NotificationDateFormatter.h"
#include "PersistentStoreCoordinator.h"
#include "ZorimUserDefaults.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QPromise>
#include <QUrl>
#include <algorithm>

using Platform::CalendarNotificationTrigger;
using Platform::DateComponents;
using Platform::NotificationRequest;
using Platform::UserNotificationCenter;

namespace {

const QString context = QStringLiteral("ZRNotification");

qint64 openCount(const QList<TodoModel>& todos)
{
    return std::count_if(todos.cbegin(), todos.cend(), [](const TodoModel& todo) { return !todo.completed; });
}

// The brief time of the day of `date`, as calendar fields, so the day is never left.
DateComponents briefTimeOn(const QDateTime& date)
{
    // The day comes from `date`, the hour and minute from the setting: 5 March 00:00 with a brief
    // time of 08:30 gives 5 March 08:30.
    const QTime briefTime = ZRNotification::briefTimeOfDay(ZorimUserDefaults::Setting::briefDate().wrappedValue());
    return DateComponents{int(Date::year(date)), int(Date::month(date)), int(Date::day(date)),
                          briefTime.hour(),      briefTime.minute(),     std::nullopt};
}

// Alike where they differ at most in a second left out against a second of 0: both fire at
// the start of the minute.
bool sameBrief(NotificationRequest one, NotificationRequest other)
{
    // Both requests are copies, so filling in the second leaves the callers' own untouched. 08:30
    // without a second matches 08:30:00, while 08:30:15 stays different.
    for (NotificationRequest* request : {&one, &other}) {
        if (request->trigger && !request->trigger->dateComponents.second)
            request->trigger->dateComponents.second = 0;
    }
    return one == other;
}

// The brief of the day that starts at `start`, telling its open to-dos and the open someday
// ones, or none when no to-do is open. The centre replaces a pending request of the same
// identifier, and leaves its record unwritten where the request is the same: renewing briefs
// where nothing changed writes nothing.
void putBrief(UserNotificationCenter& center, const QDateTime& start, const QString& identifier, qint64 todayCount,
              qint64 somedayCount)
{
    // An earlier count may have left a brief pending for this day, so returning without the
    // removal would let it fire with outdated numbers.
    if (todayCount == 0 && somedayCount == 0) {
        center.removePendingNotificationRequests({identifier});
        return;
    }

    NotificationRequest request;
    request.identifier = identifier;
    request.content.title = localized(QStringLiteral("notification_brief_title"));
    if (todayCount > 0 && somedayCount > 0)
        request.content.body =
            localizedCount(QStringLiteral("notification_brief_all_subTitle"), {todayCount, somedayCount});
    else if (todayCount > 0)
        request.content.body = localizedCount(QStringLiteral("notification_brief_today_subTitle"), {todayCount});
    else
        request.content.body = localizedCount(QStringLiteral("notification_brief_someday_subTitle"), {somedayCount});
    request.trigger = CalendarNotificationTrigger{briefTimeOn(start), true};
    center.add(request);
}

// The briefs of `dayCount` days from the day of `first` on, from one read of those days and
// one of the someday list.
QCoro::Task<> scheduleBriefs(UserNotificationCenter& center, QDateTime first, int dayCount,
                             QString (*identifierOf)(const QDateTime&))
{
    if (!ZorimUserDefaults::Setting::needsBriefAlarm().wrappedValue())
        co_return;
    // Holds dayCount + 1 boundaries: two days from 5 March give 5, 6 and 7 March, the last serving
    // only as the end of the read. Each is derived from the one before through startOfNextDay, not
    // by adding 24 hours, because a day with a clock change has another length.
    QList<QDateTime> starts{Date::startOfDay(first)};
    for (int day = 1; day <= dayCount; ++day)
        starts.append(Date::startOfNextDay(starts.last()));
    QHash<QDate, qint64> todayCounts;
    qint64 somedayCount = 0;
    try {
        auto readingDays = AppError::passedOn(TodayTodoProvider::shared().readTodo(starts.first(), starts.last()));
        const QList<TodoModel> days = co_await std::move(readingDays);
        for (const TodoModel& todo : days) {
            if (!todo.completed)
                ++todayCounts[TodoDay::of(todo)];
        }
        auto readingSomeday = AppError::passedOn(SomedayTodoProvider::shared().readTodo());
        somedayCount = openCount(co_await std::move(readingSomeday));
    } catch (const AppError& error) {
        // A failed read leaves the pending briefs as they are. Going on with counts of 0 would
        // remove them.
        ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
        co_return;
    }
    // The switch may have gone off during the reads; it is written on this thread, so a
    // brief added now reaches the centre before the removal of every brief that follows it.
    if (!ZorimUserDefaults::Setting::needsBriefAlarm().wrappedValue())
        co_return;
    for (int day = 0; day < dayCount; ++day) {
        const QDateTime& start = starts.at(day);
        putBrief(center, start, identifierOf(start), todayCounts.value(TodoDay::chosen(start)), somedayCount);
    }
}

QCoro::Task<> setBadgeCount(UserNotificationCenter& center, int count)
{
    // Turns the centre's callback into something a coroutine can await. QPromise can only be
    // moved, so a shared_ptr holds it and the callback stays copyable. The future is taken and the
    // promise started before the call, so a callback that runs at once finds both ready.
    auto kept = std::make_shared<QPromise<void>>();
    QFuture<void> done = kept->future();
    kept->start();
    center.setBadgeCount(count, [kept] { kept->finish(); });
    co_await done;
}

// The pending requests whose identifier is a to-do's id.
QCoro::Task<QSet<QUuid>> alarmedTodos(UserNotificationCenter& center)
{
    auto kept = std::make_shared<QPromise<void>>();
    auto alarmed = std::make_shared<QSet<QUuid>>();
    QFuture<void> done = kept->future();
    kept->start();
    center.getPendingNotificationRequests([kept, alarmed](const QList<NotificationRequest>& pending) {
        for (const NotificationRequest& request : pending) {
            // A brief's identifier, such as Breif_2025.3.5, is not the text of a UUID and is
            // passed over here.
            if (const auto id = uuidFromText(request.identifier))
                alarmed->insert(*id);
        }
        // Finished only after the set is filled, so the waiting coroutine does not read it half
        // built.
        kept->finish();
    });
    co_await done;
    co_return *alarmed;
}

// Taken before the store is read: an alarm is added only for a to-do already stored.
QCoro::Task<> removeAlarmsOfGoneTodos(UserNotificationCenter& center, std::weak_ptr<const void> alive)
{
    const QSet<QUuid> alarmed = co_await alarmedTodos(center);
    if (alarmed.isEmpty())
        co_return;
    // Shared with the batch closure, which also takes its own copy of the ids, so the batch refers
    // to nothing in this coroutine's frame.
    auto gone = std::make_shared<QStringList>();
    try {
        // Named: GCC 12 may destroy a temporary of a co_await operand twice.
        QCoro::Task<> finding = AppError::passedOn(TodayTodoProvider::shared().batch([alarmed, gone](TodoBatch& batch) {
            for (const QUuid& id : alarmed) {
                // Both lists are searched, so a to-do that only moved from one to the other keeps
                // its alarm.
                if (!batch.find(TodoModel::TodoType::today, id) && !batch.find(TodoModel::TodoType::someday, id))
                    gone->append(uuidText(id));
            }
        }));
        co_await std::move(finding);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
        co_return;
    }
    // `center` is a plain reference that keeps nothing alive; the lock tells whether the service
    // that supplied it still exists.
    if (!gone->isEmpty() && alive.lock())
        center.removePendingNotificationRequests(*gone);
}

// The stored to-dos of those ids, from either list.
QCoro::Task<QList<TodoModel>> storedTodos(QSet<QUuid> ids)
{
    auto found = std::make_shared<QList<TodoModel>>();
    QCoro::Task<> finding = AppError::passedOn(TodayTodoProvider::shared().batch([ids, found](TodoBatch& batch) {
        for (const QUuid& id : ids) {
            for (const auto type : {TodoModel::TodoType::today, TodoModel::TodoType::someday}) {
                const auto place = batch.find(type, id);
                // An id found in neither list adds nothing, so the result can be shorter than
                // `ids`.
                const auto todo = place ? place->list->at(place->position) : std::nullopt;
                if (todo)
                    found->append(*todo);
            }
        }
    }));
    // A failure is not caught here: the AppError leaves through the task, and the caller that
    // awaits it has to handle it.
    co_await std::move(finding);
    co_return *found;
}

// Sets nothing once `alive` has gone: the centre may have gone with it.
QCoro::Task<> updateBadge(UserNotificationCenter& center, std::weak_ptr<const void> alive)
{
    // With the badge setting off the store is not read, and this 0 is what the badge is set to.
    int count = 0;
    if (ZorimUserDefaults::Setting::needsShowCountBadge().wrappedValue()) {
        const QDateTime start = Date::startOfDay(Clock::now());
        const QDateTime end = Date::startOfNextDay(start);
        try {
            auto reading = AppError::passedOn(TodayTodoProvider::shared().readTodo(start, end));
            const QList<TodoModel> todos = co_await std::move(reading);
            count = int(openCount(todos));
        } catch (const AppError& error) {
            // A store that cannot be read leaves the badge at its last number instead of showing
            // 0.
            ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
            co_return;
        }
    }
    if (alive.lock())
        co_await setBadgeCount(center, count);
}

} // namespace

ZRNotification::ZRNotification(UserNotificationCenter& notificationCenter, QObject* parent)
    : QObject(parent)
    , m_notificationCenter(notificationCenter)
{
    // Asked without a completion: the answer only goes into m_shared, which its member initialiser
    // has already created at this point.
    requestAuthorization(m_notificationCenter, m_shared, {});
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, &ZRNotification::removeAlarmsOfDeletedTodos);
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, &ZRNotification::renewAlarmsOfMovedTodos);
    // Changes that leave the day lists alone are skipped, because the badge counts today's open
    // to-dos and not the someday ones.
    connect(&TodoStoreChanges::shared(), &TodoStoreChanges::changed, this, [this](const TodoStoreChange& change) {
        if (change.today)
            recountBadge();
    });
    // Posted on the thread that imported, when changes of peers or another program came in.
    Platform::NotificationCenter::defaultCenter().addObserver(
        Platform::PersistentStoreRemoteChangeNotification, nullptr,
        [this](const Platform::Notification&) {
            // Queued to the thread this object lives on, since the observer runs on the importing
            // thread. Qt discards the queued call if the object is destroyed first.
            QMetaObject::invokeMethod(
                this, [this] { alignAlarms(); }, Qt::QueuedConnection);
        },
        this);
}

ZRNotification::~ZRNotification()
{
    // The observer was registered under this same pointer. Left in place, it would call into a
    // destroyed object at the next import.
    Platform::NotificationCenter::defaultCenter().removeObservers(this);
}

QCoro::Task<bool> ZRNotification::alignAlarms()
{
    // After the first wait the service may be gone, so from there on members are used only once
    // this pointer has been locked.
    const std::weak_ptr<Shared> alive = m_shared;
    // Listed before the store is read: an alarm added for a new to-do during the read is not in
    // this set, and so is not removed below as one without a to-do.
    const QSet<QUuid> alarmed = co_await alarmedTodos(m_notificationCenter);
    auto todos = std::make_shared<QList<TodoModel>>();
    try {
        QCoro::Task<> reading = AppError::passedOn(
            TodayTodoProvider::shared().readAllUnsorted([todos](QList<TodoModel> read) { *todos = std::move(read); }));
        co_await std::move(reading);
        auto readingSomeday = AppError::passedOn(SomedayTodoProvider::shared().readTodo());
        const QList<TodoModel> someday = co_await std::move(readingSomeday);
        todos->append(someday);
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
        if (alive.lock())
            emit alignFailed(localizedFormat(localized(QStringLiteral("alarms_align_failed")), {error.reason()}));
        co_return false;
    }
    if (!alive.lock())
        co_return false;
    const QDateTime now = Clock::now();
    QSet<QUuid> coming;
    for (const TodoModel& todo : std::as_const(*todos)) {
        // An alarm due exactly now counts as passed: at 09:00 a to-do set for 09:00 gets no
        // request, one set for 09:01 does.
        if (const auto at = TodoAlarm::clock(todo); at && *at > now) {
            addTodoNotification(todo);
            coming.insert(todo.id);
        }
    }
    QStringList gone;
    // With alarms pending for to-dos 1 and 2, and alarms still to come for 2 and 3, the loop above
    // writes 2 and 3, and this one removes 1.
    for (const QUuid& id : alarmed) {
        if (!coming.contains(id))
            gone.append(uuidText(id));
    }
    if (!gone.isEmpty())
        m_notificationCenter.removePendingNotificationRequests(gone);
    co_return true;
}

void ZRNotification::removeAlarmsOfDeletedTodos(const TodoStoreChange& change)
{
    // An absent set and an empty one differ: absent starts a search of the store for the to-do
    // behind each pending alarm, empty removes nothing. The task is dropped here and runs on by
    // itself.
    if (!change.deletedIds) {
        removeAlarmsOfGoneTodos(m_notificationCenter, m_shared);
        return;
    }
    QStringList ids;
    for (const QUuid& id : *change.deletedIds)
        ids.append(uuidText(id));
    if (!ids.isEmpty())
        m_notificationCenter.removePendingNotificationRequests(ids);
}

void ZRNotification::renewAlarmsOfMovedTodos(const TodoStoreChange& change)
{
    if (change.movedIds.isEmpty())
        return;
    // The lambda captures nothing on purpose. Captures would live in the closure, a temporary that
    // is destroyed while the coroutine is still waiting; parameters are copied into the
    // coroutine's own frame.
    [](ZRNotification* self, QSet<QUuid> moved) -> QCoro::Task<> {
        const std::weak_ptr<Shared> alive = self->m_shared;
        QCoro::Task<QSet<QUuid>> asking = alarmedTodos(self->m_notificationCenter);
        // Only to-dos that already have a pending alarm go on, so a move by itself does not create
        // one.
        moved.intersect(co_await std::move(asking));
        if (moved.isEmpty())
            co_return;
        QList<TodoModel> todos;
        try {
            QCoro::Task<QList<TodoModel>> reading = storedTodos(moved);
            todos = co_await std::move(reading);
        } catch (const AppError& error) {
            ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
            co_return;
        }
        if (!alive.lock())
            co_return;
        const QDateTime now = Clock::now();
        for (const TodoModel& todo : std::as_const(todos)) {
            // The store is read after the move, so the renewed request takes its title from the
            // new list. If the alarm time passed meanwhile, or the to-do no longer has one, the
            // old request goes.
            if (const auto at = TodoAlarm::clock(todo); at && *at > now)
                self->addTodoNotification(todo);
            else
                self->removeTodoNotification(todo);
        }
    }(this, change.movedIds);
}

void ZRNotification::requestAuthorization(UserNotificationCenter& center, std::shared_ptr<Shared> shared,
                                          std::function<void(bool)> completion)
{
    using Platform::AuthorizationOption;
    // The handler owns the shared state and not the service, because the answer may arrive after
    // the service has gone. It comes on the centre's thread, which is why isAuthorized is atomic.
    center.requestAuthorization(
        AuthorizationOption::alert | AuthorizationOption::badge | AuthorizationOption::sound,
        [shared = std::move(shared), completion = std::move(completion)](bool granted, std::optional<QString> error) {
            if (error)
                AnalyticsLog::error(Logger::AnalyticsLogType::notification, context,
                                    QStringLiteral("Error : ") + *error);
            // Stored before the completion runs, so a completion that asks isAuthorized() already
            // sees the new answer. An error is logged but does not stop this step.
            shared->isAuthorized = granted;
            if (completion)
                completion(shared->isAuthorized);
            ZRLog::i(QStringLiteral("Notification permission: %1").arg(granted ? "true" : "false"),
                     Logger::notification(), context);
        });
}

void ZRNotification::checkAuthorized(std::function<void(bool)> completion)
{
    requestAuthorization(m_notificationCenter, m_shared, std::move(completion));
}

void ZRNotification::addTodoNotification(const TodoModel& todoModel)
{
    const auto alarmDate = TodoAlarm::clock(todoModel);
    if (!alarmDate)
        return;
    NotificationRequest request;
    // alarmedTodos turns this text back into the id, which is how a pending request is matched to
    // its to-do.
    request.identifier = uuidText(todoModel.id);
    request.content.title =
        localized(todoModel.type == TodoModel::TodoType::someday ? QStringLiteral("notification_someday_title")
                                                                 : QStringLiteral("notification_today_title"));
    request.content.subtitle =
        todoModel.todo + QStringLiteral(" - ") + NotificationDateFormatter::stringForNotification(*alarmDate);
    request.content.playsDefaultSound = true;
    // The trigger stops at the minute: an alarm time of 14:30:45 is scheduled for 14:30.
    request.trigger = CalendarNotificationTrigger{
        DateComponents{int(Date::year(*alarmDate)), int(Date::month(*alarmDate)), int(Date::day(*alarmDate)),
                       int(Date::hour(*alarmDate)), int(Date::minute(*alarmDate)), std::nullopt},
        true};
    // Both calls use the same identifier, so the order matters: removing after the add would take
    // away the new request.
    removeTodoNotification(todoModel);
    m_notificationCenter.add(request);
}

void ZRNotification::removeTodoNotification(const TodoModel& todoModel)
{
    m_notificationCenter.removePendingNotificationRequests({uuidText(todoModel.id)});
}

QCoro::Task<> ZRNotification::addBriefNotification(const QDateTime& date)
{
    return scheduleBriefs(m_notificationCenter, date, 1, &briefNotificationId);
}

QCoro::Task<> ZRNotification::addBriefNotifications(const QDateTime& first, int dayCount)
{
    return scheduleBriefs(m_notificationCenter, first, dayCount, &briefNotificationId);
}

void ZRNotification::addBriefNotificationsOn(const QList<QDateTime>& days)
{
    // Each day starts its own task with its own reads of the store, and none is waited for. For a
    // run of consecutive days addBriefNotifications reads once.
    for (const QDateTime& day : days)
        addBriefNotification(day);
}

void ZRNotification::removeBriefNotification(const QDateTime& date)
{
    m_notificationCenter.removePendingNotificationRequests({briefNotificationId(date)});
}

void ZRNotification::withPendingBriefs(
    std::function<void(UserNotificationCenter&, QStringList, QList<NotificationRequest>)> work)
{
    // The callback holds the centre's address and a weak pointer instead of `this`, since the
    // answer may come after the service has gone. `work` receives the centre as an argument for
    // the same reason.
    m_notificationCenter.getPendingNotificationRequests(
        [alive = std::weak_ptr<Shared>(m_shared), center = &m_notificationCenter,
         work = std::move(work)](const QList<NotificationRequest>& pending) {
            QStringList ids;
            QList<NotificationRequest> briefs;
            for (const NotificationRequest& request : pending) {
                // A to-do's identifier is UUID text, whose only letters are the hex digits a to f,
                // so it cannot contain the prefix.
                if (request.identifier.contains(briefID)) {
                    ids << request.identifier;
                    briefs << request;
                }
            }
            if (alive.lock())
                work(*center, ids, briefs);
        });
}

void ZRNotification::updateBriefNotifications()
{
    // Only a brief whose time or identifier changes is written again.
    withPendingBriefs([](UserNotificationCenter& center, const QStringList&, const QList<NotificationRequest>& briefs) {
        QStringList renamed;
        QList<NotificationRequest> moved;
        for (const NotificationRequest& brief : briefs) {
            const QDateTime day = briefDate(brief.identifier);
            DateComponents firing = briefTimeOn(day);
            // putBrief leaves the second out while this sets 0. sameBrief treats the two alike, so
            // a brief whose time has not changed is not written again.
            firing.second = 0;
            NotificationRequest retimed = brief;
            retimed.trigger = CalendarNotificationTrigger{firing, true};
            retimed.identifier = briefNotificationId(day);
            // An identifier like Breif_2025.3.5_1 still yields 5 March but is spelt anew as
            // Breif_2025.3.5, so the old request must be removed by its old name. One that names
            // no day is moved to today.
            if (retimed.identifier != brief.identifier)
                renamed << brief.identifier;
            if (!sameBrief(retimed, brief))
                moved << retimed;
        }
        if (!renamed.isEmpty())
            center.removePendingNotificationRequests(renamed);
        for (const NotificationRequest& brief : std::as_const(moved))
            center.add(brief);
    });
}

void ZRNotification::removeAllBriefNotification()
{
    withPendingBriefs([](UserNotificationCenter& center, const QStringList& ids, const QList<NotificationRequest>&) {
        center.removePendingNotificationRequests(ids);
    });
}

QCoro::Task<> ZRNotification::updateBadgeCountIfNeeded()
{
    return updateBadge(m_notificationCenter, m_shared);
}

void ZRNotification::recountBadge()
{
    // Requests during a running count collapse into one flag: five calls meanwhile lead to one
    // further count, not five.
    if (m_shared->isCountingBadge) {
        m_shared->needsBadgeCountAgain = true;
        return;
    }
    // Set before the coroutine is called, because it starts running at once, inside this call.
    m_shared->isCountingBadge = true;
    [](UserNotificationCenter& center, std::weak_ptr<Shared> alive) -> QCoro::Task<> {
        const std::weak_ptr<const void> counting = alive;
        for (;;) {
            co_await updateBadge(center, counting);
            // The strong pointer lasts for the rest of one pass only. Held across the wait, it
            // would keep the shared state alive and the check for a vanished service would always
            // succeed.
            const auto shared = alive.lock();
            if (!shared)
                co_return;
            // Read and cleared before the next count starts, so a request that arrives during that
            // count sets the flag again and gets a count of its own.
            if (!std::exchange(shared->needsBadgeCountAgain, false)) {
                shared->isCountingBadge = false;
                co_return;
            }
        }
    }(m_notificationCenter, m_shared);
}

std::optional<Platform::NotificationAgent::BadgeOutlook> ZRNotification::closedAppBadgeOutlook()
{
    // A default outlook is an answer in its own right; an empty optional is kept for a store that
    // could not be read.
    if (!ZorimUserDefaults::Setting::needsShowCountBadge().wrappedValue())
        return Platform::NotificationAgent::BadgeOutlook{};
    // The agent runs for days: the zone may have changed since it last counted.
    Platform::LocalTimeZone::reload();
    try {
        const TodayOutlook outlook = TodayOutlook::read(TodoDay::chosen(Clock::now()));
        const int count = int(openCount(outlook.today));
        // An open to-do of today also means a later change, because tomorrow's count starts
        // without it: 3 open today and none later gives a count of 3 and true.
        return Platform::NotificationAgent::BadgeOutlook{count, count > 0 || outlook.anyOpenLater};
    } catch (const AppError& error) {
        ZRLog::e(error, Logger::notification(), context, Logger::AnalyticsLogType::notification);
        return std::nullopt;
    }
}

void ZRNotification::openSettings()
{
    const auto identifier = Platform::Bundle::main().identifier();
    if (!identifier)
        return;
    const QUrl url(UserNotificationCenter::openSettingsURLString() + *identifier);
    if (!url.isValid())
        return;
    UserNotificationCenter::openSettings(url);
}

QTime ZRNotification::briefTimeOfDay(const QDateTime& briefDate)
{
    // A time with the plain local spec carries no zone and is converted to the current one. Any
    // other spec keeps its own clock: 08:30 stored with the zone Asia/Seoul stays 08:30 after the
    // device moves to another zone.
    return briefDate.timeSpec() == Qt::LocalTime ? Platform::LocalTimeZone::of(briefDate).time() : briefDate.time();
}

QString ZRNotification::briefNotificationId(const QDateTime& date)
{
    // Month and day are not padded: 5 March 2025 gives Breif_2025.3.5. briefDate parses the same
    // pattern, so the two have to change together.
    return QStringLiteral("%1_%2.%3.%4").arg(briefID).arg(Date::year(date)).arg(Date::month(date)).arg(Date::day(date));
}

QDateTime ZRNotification::briefDate(const QString& id)
{
    // Breif_2025.3.5 splits into the prefix and 2025.3.5, and the second piece is read as the day.
    const QStringList pieces = id.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return Clock::now();
    const QDate day = QDate::fromString(pieces.at(1), QStringLiteral("yyyy.M.d"));
    if (!day.isValid())
        return Clock::now();
    return Date::startOfDay(day);
}
