/*
 * Checks how ZRNotification turns to-dos into pending alarms, daily briefs and a badge count. A
 * test puts to-dos into a temporary store, calls ZRNotification or changes the store through the
 * use cases, and then reads back what the notification centre holds. The time zone, the app's
 * clock and the language are pinned for the whole process, so a test that changes them relies on
 * cleanup() to put them back. Where a store change reaches the centre by itself, the tests poll
 * for the result; where a method returns a task, they wait for that.
 */
#include "Analytics.h"
#include "HomeBusLog.h"
#include "PinnedTimeZone.h"
#include "TodoTestRun.h"
#include "BundleModel.h"
#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/ContentLanguage.h"
#include "Common/Localized.h"
#include "Common/ZorimUserDefaultState.h"
#include "Data/TodoBatch.h"
#include "Data/TodoFetch.h"
#include "Data/UuidText.h"
#include "NotificationRecord.h"
#include "ObjectStoreError.h"
#include "PersistenceController.h"
#include "PersistentStoreCoordinator.h"
#include "Data/RepeatSettingUseCase.h"
#include "Data/TodoUseCase.h"
#include "State/ZRNotification.h"
#include "State/ZorimState.h"
#include "StateTestSupport.h"
#include "TodayTodo.h"
#include "TodoManagedObject.h"
#include "ZorimUserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <algorithm>
#include <sys/stat.h>
#include <vector>

using Platform::DateComponents;
using Platform::UserNotificationCenter;
using Kind = TodoModel::TodoType;

namespace {

// A wall-clock time in the process's own zone, which is the zone last pinned: the same arguments
// name another moment after pinTimeZone().
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

void setBriefTime(int hour, int minute)
{
    // The date is a filler: the tests expect the hour and minute alone to show in the briefs.
    ZorimUserDefaults::Setting::briefDate().setWrappedValue(local(2000, 1, 1, hour, minute));
}

// The store's file and its log under the home folder (a reader may touch the shared-memory index).
QStringList storeFiles(const QString& home)
{
    QStringList found;
    QDirIterator it(home, {QStringLiteral("Zorim.sqlite"), QStringLiteral("Zorim.sqlite-wal")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // Directory order is not fixed; sorted, two listings of the same files compare equal.
    found.sort();
    return found;
}

// Ordered by identifier, so that two snapshots compare as lists whatever order the centre answers
// in.
QList<Platform::NotificationRequest> pendingSortedOf(UserNotificationCenter& center)
{
    auto pending = pendingOf(center);
    std::sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) { return a.identifier < b.identifier; });
    return pending;
}

// The times stand in the order of the files given, so two results for the same list can be
// compared as a whole.
QList<QDateTime> modificationTimes(const QStringList& files)
{
    QList<QDateTime> times;
    for (const QString& file : files)
        times << QFileInfo(file).lastModified();
    return times;
}

} // namespace

// Qt Test runs init() and cleanup() around each row of a data-driven test too, so a row starts
// with an empty store and centre of its own.
class ZRNotificationTests : public QObject
{
    Q_OBJECT

private slots:
    // The tests of short and long days rest on this zone: in 2024 Berlin changed its clocks on 31
    // March and 27 October.
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        // No cloud folder takes part here; the test with a peer replaces this store by one with
        // mirroring on.
        m_store = std::make_unique<LoadedStore>(LoadedStore::Mirroring::off);
        m_center = std::make_unique<UserNotificationCenter>();
        // The centre has a clock apart from the app's, which Clock::pin() sets. It stands before
        // the dates of March and October 2024 that the tests plan for, so those are still to come
        // for the centre.
        m_center->setClock([] { return local(2024, 1, 1); });
        m_notification = std::make_unique<ZRNotification>(*m_center);
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(true);
        setBriefTime(8, 30);
        // The texts are English unless a test says otherwise.
        PreferredLanguages::override(QStringList{QStringLiteral("en")});
    }
    void cleanup()
    {
        // Runs after a failed test too, so test bodies can leave another zone, language or clock
        // pinned when they return early.
        pinTimeZone("Europe/Berlin");
        PreferredLanguages::override(std::nullopt);
        // The reverse of the order in init(): the notification was given a reference to the
        // centre, so it goes first.
        m_notification.reset();
        m_center.reset();
        m_store.reset();
        Clock::unpin();
    }

    void alarmOfATodo_data()
    {
        QTest::addColumn<TodoModel::TodoType>("type");
        QTest::addColumn<QString>("titleKey");
        QTest::newRow("today") << Kind::today << "notification_today_title";
        QTest::newRow("someday") << Kind::someday << "notification_someday_title";
    }
    // Follows one alarm from adding to removal. The identifier is the to-do's id as text, which is
    // how the removal at the end finds the request again.
    void alarmOfATodo()
    {
        QFETCH(TodoModel::TodoType, type);
        QFETCH(QString, titleKey);
        TodoModel todo;
        todo.id = QUuid::createUuid();
        todo.type = type;
        todo.todo = QStringLiteral("Buy milk");
        todo.options = {TodoOption::alarm(local(2024, 3, 5, 15, 5))};

        m_notification->addTodoNotification(todo);
        // Added twice on purpose: the second request has the same identifier and must replace the
        // first, leaving one.
        m_notification->addTodoNotification(todo);

        const auto pending = pendingOf(*m_center);
        QCOMPARE(pending.size(), 1);
        const auto& alarm = pending.first();
        QCOMPARE(alarm.identifier, uuidText(todo.id));
        QCOMPARE(alarm.content.title, localized(titleKey));
        QCOMPARE(alarm.content.subtitle, QStringLiteral("Buy milk - PM 03:05"));
        QVERIFY(alarm.content.body.isEmpty());
        QVERIFY(alarm.content.playsDefaultSound);
        // The date is part of the trigger although it repeats. The last component stays unset for
        // an alarm, unlike in a retimed brief, where it is 0.
        QCOMPARE(alarm.trigger->dateComponents, (DateComponents{2024, 3, 5, 15, 5, std::nullopt}));
        QVERIFY(alarm.trigger->repeats);

        m_notification->removeTodoNotification(todo);
        QVERIFY(pendingOf(*m_center).isEmpty());
    }

    // Adding a to-do that has no alarm option does nothing to a request already pending for it,
    // even though the to-do's other options have changed. Taking an alarm away needs its own call.
    void todoWithoutAlarmLeavesItsPendingAlarm()
    {
        TodoModel todo;
        todo.id = QUuid::createUuid();
        todo.options = {TodoOption::alarm(local(2024, 3, 5, 15, 5))};
        m_notification->addTodoNotification(todo);
        todo.options = {TodoOption::dday(local(2024, 3, 9))};
        m_notification->addTodoNotification(todo);
        QCOMPARE(pendingOf(*m_center).size(), 1);
    }

    // Whatever deletes a to-do takes its pending alarm along; a to-do that moves to the other
    // list stays the same to-do and keeps it, and so does an occurrence on a day its series
    // still has when the series is written again.
    void deletedTodosLoseTheirAlarms_data()
    {
        QTest::addColumn<QString>("deletion");
        QTest::addColumn<bool>("kept");
        QTest::newRow("the to-do alone") << "todo" << false;
        QTest::newRow("its series") << "series" << false;
        QTest::newRow("its series written anew") << "rule" << true;
        QTest::newRow("its series ended before it") << "shorter rule" << false;
        QTest::newRow("moved to the someday list") << "move" << true;
    }
    // Sets up a series with one alarmed occurrence, changes the store in the way the row names,
    // and looks at which requests are left. The test never calls the notification about the
    // change: it has to hear of it from the store.
    void deletedTodosLoseTheirAlarms()
    {
        QFETCH(QString, deletion);
        QFETCH(bool, kept);
        // Before the alarms: a moved to-do's alarm is renewed only while it is still to ring.
        Clock::pin(local(2024, 3, 4, 8));
        const auto useCase = TodoUseCase::shared();
        RepeatSettingUseCase repeat(useCase);
        TodoModel origin = m_store->add(Kind::today, "R", local(2024, 3, 4, 9));
        // Every day from 4 to 6 March at 9:00 gives three to-dos, the origin among them; that is
        // the 3 expected when the series is deleted.
        const RepeatModel rule(origin.id, RepeatModel::RepeatType::everyday(), origin.date, local(2024, 3, 6, 9));
        QVERIFY(QCoro::waitFor(repeat.createEverydayTodo(rule)));
        // From the start of the 5th to the start of the 6th lies one occurrence, the one of 5
        // March at 9:00.
        const auto occurrences = QCoro::waitFor(useCase->todayTodos(local(2024, 3, 5), local(2024, 3, 6)));
        QCOMPARE(occurrences.size(), 1);
        TodoModel alarmed = occurrences.first();
        alarmed.options.append(TodoOption::alarm(local(2024, 3, 5, 10)));
        alarmed.receiveNotification = true;
        // The alarm is stored as well as handed to the centre, so a later move or rewriting of the
        // series finds it in the store.
        QVERIFY(succeeds(useCase->update(alarmed, TodoField::options | TodoField::receiveNotification)));
        m_notification->addTodoNotification(alarmed);
        // Has no part in the change; its alarm must survive each row, which shows that removal
        // goes by to-do and does not clear the centre.
        TodoModel other = m_store->add(Kind::today, "Other", local(2024, 3, 5, 12));
        other.options = {TodoOption::alarm(local(2024, 3, 5, 11))};
        m_notification->addTodoNotification(other);
        // Deleted last: once its alarm is gone, every change before it was heard.
        TodoModel fence = m_store->add(Kind::someday, "Fence", std::nullopt);
        fence.options = {TodoOption::alarm(local(2024, 3, 5, 12))};
        m_notification->addTodoNotification(fence);

        if (deletion == "todo") {
            QVERIFY(succeeds(useCase->deleteTodo(alarmed)));
        } else if (deletion == "series") {
            QCOMPARE(QCoro::waitFor(useCase->deleteSeries(rule.id)).size(), 3);
        } else if (deletion == "rule" || deletion == "shorter rule") {
            RepeatModel changed = rule;
            // The occurrence of 5 March lies within the rule that now ends on the 8th and keeps
            // its alarm; with the end on 4 March at 9:00 only the origin's day is left, and the
            // alarm goes.
            changed.endDate = deletion == "rule" ? local(2024, 3, 8, 9) : local(2024, 3, 4, 9);
            QVERIFY(QCoro::waitFor(repeat.createEverydayTodo(changed)));
        } else {
            TodoModel moved = alarmed;
            moved.type = Kind::someday;
            QVERIFY(succeeds(useCase->updateType(alarmed, {0, moved}, local(2024, 3, 5))));
        }
        QVERIFY(succeeds(useCase->deleteTodo(fence)));

        // Changes reach the centre some time after the store call returns. A request that should
        // stay cannot be waited for, since it is there from the start, so the fence's removal
        // marks the moment when the check below means something.
        QTRY_VERIFY(!pendingWithId(*m_center, uuidText(fence.id)));
        QCOMPARE(pendingWithId(*m_center, uuidText(alarmed.id)).has_value(), kept);
        QVERIFY(pendingWithId(*m_center, uuidText(other.id)));
    }

    // A to-do that moves to the other list takes its pending alarm along, titled as the list it
    // is now in, at the clock time it stands at; one whose alarm has rung gets none.
    void anAlarmFollowsItsTodoIntoTheOtherList_data()
    {
        QTest::addColumn<TodoModel::TodoType>("from");
        QTest::addColumn<TodoModel::TodoType>("to");
        QTest::addColumn<QString>("titleKey");
        QTest::newRow("to the someday list") << Kind::today << Kind::someday << "notification_someday_title";
        QTest::newRow("to the day's list") << Kind::someday << Kind::today << "notification_today_title";
    }
    // Moves two to-dos at 8:00 on 5 March: one whose alarm is due at 15:05 and one whose alarm was
    // due at 7:00. The first must be pending under the new list's title, the second not at all.
    void anAlarmFollowsItsTodoIntoTheOtherList()
    {
        QFETCH(TodoModel::TodoType, from);
        QFETCH(TodoModel::TodoType, to);
        QFETCH(QString, titleKey);
        Clock::pin(local(2024, 3, 5, 8));
        const auto useCase = TodoUseCase::shared();
        TodoModel todo =
            m_store->add(from, "Buy milk", from == Kind::today ? std::optional(local(2024, 3, 5, 9)) : std::nullopt);
        todo.options = {TodoOption::alarm(local(2024, 3, 5, 15, 5))};
        todo.receiveNotification = true;
        QVERIFY(succeeds(useCase->update(todo, TodoField::options | TodoField::receiveNotification)));
        m_notification->addTodoNotification(todo);
        TodoModel rung =
            m_store->add(from, "Rung", from == Kind::today ? std::optional(local(2024, 3, 5, 9)) : std::nullopt);
        rung.options = {TodoOption::alarm(local(2024, 3, 5, 7))};
        QVERIFY(succeeds(useCase->update(rung, TodoField::options)));
        // Put into the centre although its time has passed by the app's clock, so that the check
        // at the end has a request to see go.
        m_notification->addTodoNotification(rung);

        for (const TodoModel& moving : {todo, rung}) {
            TodoModel moved = moving;
            moved.type = to;
            QVERIFY(succeeds(useCase->updateType(moving, {0, moved}, local(2024, 3, 5))));
        }

        // The default request stands in while none is pending, so polling compares an empty title
        // instead of reading an empty optional.
        QTRY_COMPARE(
            pendingWithId(*m_center, uuidText(todo.id)).value_or(Platform::NotificationRequest()).content.title,
            localized(titleKey));
        const auto alarm = pendingWithId(*m_center, uuidText(todo.id));
        QCOMPARE(alarm->content.subtitle, QStringLiteral("Buy milk - PM 03:05"));
        QCOMPARE(alarm->trigger->dateComponents, (DateComponents{2024, 3, 5, 15, 5, std::nullopt}));
        QTRY_VERIFY(!pendingWithId(*m_center, uuidText(rung.id)));
    }

    // A peer's delete that arrives through the cloud folder takes the to-do's alarm too.
    // A to-do with an alarm, written here or on a peer in the same or another zone: pending here
    // at its clock time with its text, moved when the peer moves the alarm, gone when the peer
    // takes the alarm away, and gone when the peer deletes the to-do.
    void aPeersChangesReachThePendingAlarm_data()
    {
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QByteArray>("peerZone");
        QTest::addColumn<bool>("writtenHere");
        QTest::newRow("written here, a peer in the same zone")
            << QByteArray("Europe/Berlin") << QByteArray("Europe/Berlin") << true;
        QTest::newRow("written on a peer in another zone")
            << QByteArray("Asia/Seoul") << QByteArray("America/Los_Angeles") << false;
    }
    // Two stores on one cloud folder live in this process, each with its own zone. The peer adds,
    // moves, clears and deletes, and the centre here must follow without being told by the test.
    void aPeersChangesReachThePendingAlarm()
    {
        QFETCH(QByteArray, here);
        QFETCH(QByteArray, peerZone);
        QFETCH(bool, writtenHere);
        // What init() built has no mirroring and belongs to Berlin. It is released in the order of
        // cleanup() and built again once the row's zone and clock are pinned.
        m_notification.reset();
        m_center.reset();
        m_store.reset();
        pinTimeZone(here);
        // Before the alarms of 20 December, so they are still to ring when they arrive.
        Clock::pin(local(2026, 12, 1));
        m_store = std::make_unique<LoadedStore>(LoadedStore::Mirroring::on);
        m_center = std::make_unique<UserNotificationCenter>();
        m_notification = std::make_unique<ZRNotification>(*m_center);
        // Another installation on the same cloud folder, with a store of its own.
        pinTimeZone(peerZone);
        PersistenceController peer(QStringLiteral("Zorim"), m_store->home().path() + QStringLiteral("/peer"), true,
                                   true, bundleModel(QStringLiteral("Zorim")));
        peer.configure();
        peer.container()->loadPersistentStores(
            [](const Platform::PersistentStoreDescription&, const std::optional<Platform::ObjectStoreError>& error) {
                QVERIFY(!error);
            });
        // The process has one zone for both installations, so the peer's is pinned just around its
        // own work; what runs here meanwhile must see this side's zone.
        pinTimeZone(here);
        const auto context = peer.container()->newBackgroundContext();
        // A write as the peer makes it: the work runs in a batch on the peer's context, the lists
        // it changed are numbered again, and the save makes it ready to be mirrored.
        // performAndWait() returns after the save, so the zone is not switched back too early and
        // the captured references stay valid.
        const auto peerWrites = [&](const std::function<void(TodoBatch&)>& work) {
            pinTimeZone(peerZone);
            context->performAndWait([&] {
                TodoBatch batch(*context);
                work(batch);
                batch.numberChangedLists();
                context->save();
            });
            pinTimeZone(here);
        };
        // Times are built in the writer's zone. In the second row 9:00 in Los Angeles is 2:00 on
        // the 21st in Seoul, yet the alarm is expected here at 9:00 on the 20th: the clock time
        // travels, not the moment.
        const QTimeZone writers(writtenHere ? here : peerZone);
        const auto at = [&](int hour, int minute = 0) {
            return QDateTime(QDate(2026, 12, 20), QTime(hour, minute), writers);
        };
        TodoModel todo{.id = QUuid::createUuid(),
                       .todo = QStringLiteral("Call home"),
                       .date = at(0),
                       .options = {TodoOption::alarm(at(9))}};
        if (writtenHere) {
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
            m_notification->addTodoNotification(todo);
            // Whether the to-do has reached the peer's store. The later updates and the delete are
            // made there and need it to exist.
            const auto peersCopy = [&] {
                bool found = false;
                context->performAndWait([&] {
                    found =
                        !context->fetch<TodoManagedObject>(TodoFetch::byId(TodayTodo::entityName, todo.id)).isEmpty();
                });
                return found;
            };
            // The comma makes each poll sync the peer first and then look, so the wait does not
            // hang on the peer's own timing.
            QTRY_VERIFY_WITH_TIMEOUT((peer.container()->persistentStoreCoordinator()->syncNow(), peersCopy()), 10000);
        } else {
            peerWrites([&](TodoBatch& batch) { TodoUseCase::create(batch, todo); });
        }
        // Time and text are checked together, so a request moved to the new time but still showing
        // the old one does not pass.
        const auto pendingAt = [&](int hour, int minute, const QString& clock) {
            const auto pending = pendingWithId(*m_center, uuidText(todo.id));
            return pending && pending->trigger->dateComponents == DateComponents{2026, 12, 20, hour, minute, {}}
            && pending->content.subtitle == QStringLiteral("Call home - ") + clock;
        };
        // No value takes the alarm away by writing an empty list of options. The field mask limits
        // the update to the options.
        const auto peerSetsAlarm = [&](std::optional<QDateTime> alarm) {
            peerWrites([&](TodoBatch& batch) {
                TodoModel changed = todo;
                changed.options = alarm ? QList<TodoOption>{TodoOption::alarm(*alarm)} : QList<TodoOption>();
                TodoUseCase::update(batch, changed, TodoField::options, false);
            });
        };
        // In the first row the alarm was added here by hand and this holds at once; in the second
        // it must first come through the cloud folder.
        QTRY_VERIFY_WITH_TIMEOUT(pendingAt(9, 0, "AM 09:00"), 10000);

        peerSetsAlarm(at(10, 30));
        QTRY_VERIFY_WITH_TIMEOUT(pendingAt(10, 30, "AM 10:30"), 10000);

        peerSetsAlarm(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(!pendingWithId(*m_center, uuidText(todo.id)), 10000);

        // The step before took the alarm away, so it is set once more; otherwise the delete would
        // have nothing to remove and the last wait would prove nothing.
        peerSetsAlarm(at(9));
        QTRY_VERIFY_WITH_TIMEOUT(pendingAt(9, 0, "AM 09:00"), 10000);
        peerWrites([&](TodoBatch& batch) { TodoUseCase::deleteTodo(batch, todo); });
        QTRY_VERIFY_WITH_TIMEOUT(!pendingWithId(*m_center, uuidText(todo.id)), 10000);
    }

    // After a change of zone, at start or while running, each pending alarm rings at the clock
    // time the app shows for it, and says so: a to-do planned in a zone keeps its clock time, one
    // stored without a zone (by earlier versions) shows its moment on the new clock.
    void alarmsFollowAChangeOfZone()
    {
        Clock::pin(local(2024, 1, 1));
        // The two to-dos differ in their text and in the zone passed here, and that zone alone
        // decides whether 9:00 stays 9:00 or moves with the clock.
        const auto add = [](const QString& text, std::optional<QString> zone) {
            TodoModel todo{.id = QUuid::createUuid(),
                           .todo = text,
                           .date = local(2024, 3, 5),
                           .timeZone = std::move(zone),
                           .options = {TodoOption::alarm(local(2024, 3, 5, 9))}};
            QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));
            return todo;
        };
        const TodoModel planned = add(QStringLiteral("Planned"), std::nullopt);
        const TodoModel older = add(QStringLiteral("Older"), QString());
        m_notification->addTodoNotification(planned);
        m_notification->addTodoNotification(older);
        // Changed while both alarms are pending at 9:00 on Berlin's clock. alignAlarms() is then
        // called directly, and once it is done the requests can be read without polling.
        pinTimeZone("Asia/Tokyo");
        QCoro::waitFor(m_notification->alignAlarms());
        const auto planneds = pendingWithId(*m_center, uuidText(planned.id));
        QVERIFY(planneds);
        QCOMPARE(planneds->trigger->dateComponents, (DateComponents{2024, 3, 5, 9, 0, std::nullopt}));
        QCOMPARE(planneds->content.subtitle, QStringLiteral("Planned - AM 09:00"));
        // 9:00 in Berlin is 17:00 in Tokyo.
        const auto olders = pendingWithId(*m_center, uuidText(older.id));
        QVERIFY(olders);
        QCOMPARE(olders->trigger->dateComponents, (DateComponents{2024, 3, 5, 17, 0, std::nullopt}));
        QCOMPARE(olders->content.subtitle, QStringLiteral("Older - PM 05:00"));
    }

    // The counts read in the language's plural form.
    void briefTellsTheOpenTodos_data()
    {
        // In English the verb follows what is counted: one to-do alone "is" waiting, but one of
        // each list together "are". The Korean rows keep the same words for 1 and 2.
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("openToday");
        QTest::addColumn<int>("openSomeday");
        QTest::addColumn<QString>("body");
        QTest::newRow("en both") << "en" << 2 << 5 << "2 to-dos for today and 5 someday to-dos are waiting.";
        QTest::newRow("en one of both") << "en" << 1 << 1 << "1 to-do for today and 1 someday to-do are waiting.";
        QTest::newRow("en one today") << "en" << 1 << 3 << "1 to-do for today and 3 someday to-dos are waiting.";
        QTest::newRow("en one someday") << "en" << 3 << 1 << "3 to-dos for today and 1 someday to-do are waiting.";
        QTest::newRow("en today 1") << "en" << 1 << 0 << "1 to-do for today is waiting.";
        QTest::newRow("en today 2") << "en" << 2 << 0 << "2 to-dos for today are waiting.";
        QTest::newRow("en someday 1") << "en" << 0 << 1 << "1 someday to-do is waiting.";
        QTest::newRow("en someday 2") << "en" << 0 << 2 << "2 someday to-dos are waiting.";
        QTest::newRow("ko both") << "ko" << 1 << 2
                                 << QString::fromUtf8("오늘 할 일 1개와 언젠가 할 일 2개가 기다리고 있어요.");
        QTest::newRow("ko today 1") << "ko" << 1 << 0 << QString::fromUtf8("오늘 할 일 1개가 기다리고 있어요.");
        QTest::newRow("ko today 2") << "ko" << 2 << 0 << QString::fromUtf8("오늘 할 일 2개가 기다리고 있어요.");
        QTest::newRow("ko someday 1") << "ko" << 0 << 1 << QString::fromUtf8("언젠가 할 일 1개가 기다리고 있어요.");
    }
    // Fills both lists with the row's numbers of open to-dos, adds some that must not count, and
    // compares the whole sentence of the brief.
    void briefTellsTheOpenTodos()
    {
        QFETCH(QString, language);
        QFETCH(int, openToday);
        QFETCH(int, openSomeday);
        QFETCH(QString, body);
        PreferredLanguages::override(QStringList{language});
        for (int i = 0; i < openToday; ++i)
            m_store->add(Kind::today, "open", local(2024, 3, 5, 9 + i));
        for (int i = 0; i < openSomeday; ++i)
            m_store->add(Kind::someday, "someday", std::nullopt);
        // None of these three may change the counts: two are done, and the third falls on midnight
        // of the 6th, which is the end of the 5th's window and no longer part of it.
        m_store->add(Kind::today, "done", local(2024, 3, 5, 7), true);
        m_store->add(Kind::someday, "done", std::nullopt, true);
        m_store->add(Kind::today, "next day", local(2024, 3, 6, 0, 0));

        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));

        // The identifier carries the day without leading zeros and is what a brief is found,
        // replaced and removed by.
        const auto brief = pendingWithId(*m_center, "Breif_2024.3.5");
        QVERIFY(brief);
        QCOMPARE(brief->content.title, localized("notification_brief_title"));
        // Worded by the texts' tables, not left as their keys.
        QVERIFY(brief->content.title != QLatin1String("notification_brief_title"));
        QCOMPARE(brief->content.body, body);
        QVERIFY(brief->content.subtitle.isEmpty());
        QVERIFY(!brief->content.playsDefaultSound);
        // 8:30 is the brief time set in init(); the day comes from the date asked for.
        QCOMPARE(brief->trigger->dateComponents, (DateComponents{2024, 3, 5, 8, 30, std::nullopt}));
        QVERIFY(brief->trigger->repeats);
    }

    // The day of the brief decides its firing day and its window, whatever the time of
    // day of the date given or the length of the day.
    void briefStaysOnItsDay_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("todoDate");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<DateComponents>("firing");
        // The brief time has passed by 22:00, yet the brief stays on the 5th and does not slip to
        // the next day.
        QTest::newRow("evening date") << local(2024, 3, 5, 22, 0) << local(2024, 3, 5, 23, 0) << "Breif_2024.3.5"
                                      << DateComponents{2024, 3, 5, 8, 30, {}};
        // Counting 8 hours 30 minutes from midnight would give 9:30 here, since the clock skips an
        // hour in the night. The trigger must hold the clock time.
        QTest::newRow("23-hour day") << local(2024, 3, 31) << local(2024, 3, 31, 23, 30) << "Breif_2024.3.31"
                                     << DateComponents{2024, 3, 31, 8, 30, {}};
        // Midnight plus 24 hours is 23:00 on this day, so a window of fixed length would miss the
        // to-do at 23:30.
        QTest::newRow("25-hour day") << local(2024, 10, 27) << local(2024, 10, 27, 23, 30) << "Breif_2024.10.27"
                                     << DateComponents{2024, 10, 27, 8, 30, {}};
    }
    void briefStaysOnItsDay()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, todoDate);
        QFETCH(QString, identifier);
        QFETCH(DateComponents, firing);
        m_store->add(Kind::today, "late", todoDate);
        QCoro::waitFor(m_notification->addBriefNotification(date));
        const auto brief = pendingWithId(*m_center, identifier);
        QVERIFY(brief);
        QCOMPARE(brief->trigger->dateComponents, firing);
        QCOMPARE(brief->content.body, QStringLiteral("1 to-do for today is waiting."));
    }

    // The briefs of a month from one read of it are those each day's own read gives: the same
    // days, texts and times, over a change of summer time, a day with nothing open, to-dos late
    // in their day and one planned in another zone.
    void briefsOfAWindowAreThoseOfEachDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("hasSomeday");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << true;
        QTest::newRow("Berlin, no someday") << QByteArray("Europe/Berlin") << false;
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland") << true;
    }
    // Fills the centre twice for the same 30 days, first with one read for each day and then with
    // one read for all, and compares the two results request by request.
    void briefsOfAWindowAreThoseOfEachDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, hasSomeday);
        pinTimeZone(zone);
        // The odd days from 15 to 31 March, nine in all; the even days between them have nothing
        // open unless a line below adds it.
        for (int day = 15; day <= 31; day += 2)
            m_store->add(Kind::today, "open", local(2024, 3, day, 9));
        m_store->add(Kind::today, "late", local(2024, 3, 31, 23, 30));
        m_store->add(Kind::today, "done", local(2024, 3, 20, 10), true);
        m_store->add(Kind::today, "after the window", local(2024, 4, 14, 9));
        m_store->add(Kind::today, "before the window", local(2024, 3, 14, 23, 59));
        TodoModel elsewhere;
        elsewhere.id = QUuid::createUuid();
        elsewhere.type = Kind::today;
        elsewhere.todo = QStringLiteral("planned elsewhere");
        // 26 March is an even day, so this to-do alone gives that day its brief.
        elsewhere.date = QDateTime(QDate(2024, 3, 26), QTime(0, 30), QTimeZone("America/New_York"));
        elsewhere.timeZone = QStringLiteral("America/New_York");
        QCoro::waitFor(TodayTodoProvider::shared().createTodo(elsewhere));
        if (hasSomeday)
            m_store->add(Kind::someday, "someday", std::nullopt);
        // 18:00 on purpose: the window must still begin with the whole of the 15th, whose to-do is
        // at 9:00, and it ends with 13 April.
        const QDateTime first = local(2024, 3, 15, 18);

        for (int day = 0; day < 30; ++day)
            QCoro::waitFor(m_notification->addBriefNotification(Date::startOfDay(first.date().addDays(day))));
        const auto eachDay = pendingSortedOf(*m_center);
        QStringList ids;
        for (const auto& brief : eachDay)
            ids << brief.identifier;
        // Cleared in between, so that the comparison sees what the single read added and not what
        // the day by day reads left.
        m_center->removePendingNotificationRequests(ids);
        QCoro::waitFor(m_notification->addBriefNotifications(first, 30));

        // Someday to-dos are open on any day, which gives all 30 briefs. Without them it is the
        // nine odd days and the 26th, so 10; the done to-do of the 20th and the two outside the
        // window add none.
        QCOMPARE(eachDay.size(), hasSomeday ? 30 : 10);
        QCOMPARE(pendingSortedOf(*m_center), eachDay);
    }

    // A day with nothing open gets no brief. The brief of the 5th stays through a call made while
    // the setting is off and through one made after a done to-do joined the open one.
    void briefOfADayWithNothingOpenIsRemoved()
    {
        m_store->add(Kind::today, "open", local(2024, 3, 5, 9));
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));
        QVERIFY(pendingWithId(*m_center, "Breif_2024.3.5"));
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 6)));
        QVERIFY(!pendingWithId(*m_center, "Breif_2024.3.6"));

        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(false);
        // With the setting off this call returns without touching the brief of another day that is
        // still pending.
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 7)));
        QVERIFY(pendingWithId(*m_center, "Breif_2024.3.5"));
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(true);
        m_store->add(Kind::today, "done", local(2024, 3, 5, 10), true);
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));
        QVERIFY(pendingWithId(*m_center, "Breif_2024.3.5"));
    }

    // Retimes two pending briefs and then removes them, with a request beside them that is no
    // brief and must outlast both steps.
    void briefsMoveToTheNewTimeAndGoAway()
    {
        m_store->add(Kind::someday, "someday", std::nullopt);
        for (int day : {5, 6})
            QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, day)));
        const QString body = pendingWithId(*m_center, "Breif_2024.3.5")->content.body;
        Platform::NotificationRequest other;
        // Does not begin as the briefs' identifiers do; its survival shows that the briefs are
        // told apart by identifier, as its trigger is of the same kind.
        other.identifier = QStringLiteral("alarm-not-a-brief");
        other.trigger = Platform::CalendarNotificationTrigger{DateComponents{2024, 3, 9, 8, 0, {}}, true};
        m_center->add(other);

        setBriefTime(21, 0);
        m_notification->updateBriefNotifications();
        // updateBriefNotifications() returns before the centre has the new triggers, hence the
        // wait. A retimed trigger has 0 as its last component where a newly added one has none.
        QTRY_COMPARE(pendingWithId(*m_center, "Breif_2024.3.6")->trigger->dateComponents,
                     (DateComponents{2024, 3, 6, 21, 0, 0}));
        const auto moved = pendingWithId(*m_center, "Breif_2024.3.5");
        QCOMPARE(moved->trigger->dateComponents, (DateComponents{2024, 3, 5, 21, 0, 0}));
        // Retiming exchanges the trigger and keeps the text; the to-dos are not counted again for
        // it.
        QCOMPARE(moved->content.body, body);

        m_notification->removeAllBriefNotification();
        QTRY_COMPARE(pendingOf(*m_center).size(), 1);
        QCOMPARE(pendingOf(*m_center).first().identifier, QStringLiteral("alarm-not-a-brief"));
    }

    // Opening the settings retimes the briefs and renews them; where nothing changed, the
    // centre's record is not written again (each write is a synced transaction).
    void briefsRenewedAsTheyStandAreNotWrittenAgain()
    {
        m_store->add(Kind::someday, "someday", std::nullopt);
        const QDateTime first = local(2024, 3, 15, 18);
        QCoro::waitFor(m_notification->addBriefNotifications(first, 30));
        QCOMPARE(pendingSortedOf(*m_center).size(), 30);
        // A write changes the record's files: its write-ahead log, or the file once the log is
        // folded in.
        const auto stamps = [] {
            // Size and modification time to the nanosecond, since two writes may fall within the
            // same second. A missing file counts as -1 and -1, so a file that appears or goes is a
            // change as well.
            QList<std::pair<qint64, qint64>> sizesAndTimes;
            for (const QString& file : Platform::NotificationRecord().files()) {
                struct stat status
                {
                };
                if (::stat(QFile::encodeName(file).constData(), &status) != 0)
                    sizesAndTimes.append({-1, -1});
                else
                    sizesAndTimes.append(
                        {status.st_size, qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
            }
            return sizesAndTimes;
        };
        const auto written = stamps();
        const auto rewritten = [&] { return stamps() != written; };

        // Twice, because a first pass that altered even the form of a request would show as a
        // write, and so would a second that altered it back.
        for (int opening = 0; opening < 2; ++opening) {
            m_notification->updateBriefNotifications();
            QCoro::waitFor(m_notification->addBriefNotifications(first, 30));
        }
        m_notification->updateBriefNotifications();
        // The answer is not used: this read is answered after the update before it, so by then a
        // write would have happened.
        pendingOf(*m_center);
        QCOMPARE(pendingSortedOf(*m_center).size(), 30);
        QVERIFY(!rewritten());

        // The counter-check: a brief time that does change must show in the stamps, or the
        // comparison above could not fail.
        setBriefTime(9, 0);
        m_notification->updateBriefNotifications();
        QTRY_COMPARE(pendingWithId(*m_center, "Breif_2024.3.20")->trigger->dateComponents,
                     (DateComponents{2024, 3, 20, 9, 0, 0}));
        QVERIFY(rewritten());
    }

    // The brief time is an hour and minute on the clock, as an alarm's is: after the zone
    // changes, the briefs still come at the time chosen.
    void theBriefKeepsItsClockWhenTheZoneChanges_data()
    {
        QTest::addColumn<QByteArray>("chosenIn");
        QTest::addColumn<QByteArray>("firesIn");
        QTest::newRow("Berlin to Auckland") << QByteArray("Europe/Berlin") << QByteArray("Pacific/Auckland");
        QTest::newRow("Auckland to Santiago") << QByteArray("Pacific/Auckland") << QByteArray("America/Santiago");
        QTest::newRow("Santiago to Berlin") << QByteArray("America/Santiago") << QByteArray("Europe/Berlin");
    }
    // Chooses 9:00 in one zone and reads it in another. Kept as a moment, 9:00 on 1 March in
    // Auckland would turn into 17:00 on 29 February in Santiago; the test expects 9:00.
    void theBriefKeepsItsClockWhenTheZoneChanges()
    {
        QFETCH(QByteArray, chosenIn);
        QFETCH(QByteArray, firesIn);
        m_store->add(Kind::someday, "someday", std::nullopt);
        pinTimeZone(chosenIn);
        // Goes through the app's own way of changing the setting instead of setBriefTime(),
        // because how the chosen time is stored is what is tested here.
        ZorimUserDefaultState().changeUserDefaults(ZorimUserDefaultState::Type::briefDate(local(2024, 3, 1, 9, 0)));
        pinTimeZone(firesIn);
        QCOMPARE(ZRNotification::briefTimeOfDay(ZorimUserDefaults::Setting::briefDate().wrappedValue()), QTime(9, 0));
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));
        QCOMPARE(pendingWithId(*m_center, "Breif_2024.3.5")->trigger->dateComponents,
                 (DateComponents{2024, 3, 5, 9, 0, std::nullopt}));
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 6)));
        m_notification->updateBriefNotifications();
        // Left as it stands: it already fires at 9:00 (the update's answer comes before this read).
        pendingOf(*m_center);
        // The unset last component is the proof that nothing was rewritten: a retimed brief would
        // have 0 there.
        QCOMPARE(pendingWithId(*m_center, "Breif_2024.3.6")->trigger->dateComponents,
                 (DateComponents{2024, 3, 6, 9, 0, std::nullopt}));
    }

    // Switches the briefs off while thirty of them are still being worked out. One whose read ends
    // after the removal must notice the setting and not be added.
    void switchingOffWhileBriefsAreReadLeavesNonePending()
    {
        m_store->add(Kind::someday, "someday", std::nullopt);
        // QCoro tasks begin to run when they are called, so the tasks gathered here are under way
        // before the setting changes.
        std::vector<QCoro::Task<>> adding;
        for (int day = 1; day <= 30; ++day)
            adding.push_back(m_notification->addBriefNotification(local(2024, 3, day)));
        // The setting goes off before the removal. The other way round, a read that ends in
        // between could still add its brief.
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(false);
        m_notification->removeAllBriefNotification();
        // The tasks are run to their end before the count; a check made earlier could miss a brief
        // that comes late.
        for (QCoro::Task<>& task : adding)
            QCoro::waitFor(std::move(task));
        QCOMPARE(pendingOf(*m_center).size(), 0);
    }

    // Noon on the 25-hour day. The to-dos of 9:00 and 23:30 make 2; the done one, the one at the
    // next midnight and the someday one do not count.
    void badgeCountsTodaysOpenTodos()
    {
        Clock::pin(local(2024, 10, 27, 12));
        m_store->add(Kind::today, "open", local(2024, 10, 27, 9));
        m_store->add(Kind::today, "late", local(2024, 10, 27, 23, 30));
        m_store->add(Kind::today, "done", local(2024, 10, 27, 10), true);
        m_store->add(Kind::today, "tomorrow", local(2024, 10, 28, 0, 0));
        m_store->add(Kind::someday, "someday", std::nullopt);

        QCoro::waitFor(m_notification->updateBadgeCountIfNeeded());
        QCOMPARE(m_center->badgeCount(), 2);

        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(false);
        QCoro::waitFor(m_notification->updateBadgeCountIfNeeded());
        // With the badge switched off the count is set to 0, not left at the 2 shown before.
        QCOMPARE(m_center->badgeCount(), 0);
    }

    // While the app runs, each change of a day's list counts the badge again, the record too.
    void theBadgeFollowsTheStore()
    {
        Clock::pin(local(2024, 10, 27, 12));
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(true);
        const auto useCase = TodoUseCase::shared();
        TodoModel open = m_store->add(Kind::today, "open", local(2024, 10, 27, 9));
        // The one count the test asks for itself. The later ones must follow from the store's
        // changes, which is why they are waited for.
        QCoro::waitFor(m_notification->updateBadgeCountIfNeeded());
        QCOMPARE(m_center->badgeCount(), 1);

        TodoModel another;
        another.id = QUuid::createUuid();
        another.type = Kind::today;
        another.todo = QStringLiteral("another");
        another.date = local(2024, 10, 27, 10);
        another.index = 1;
        QVERIFY(succeeds(useCase->create(another)));
        QTRY_COMPARE(m_center->badgeCount(), 2);
        QVERIFY(succeeds(useCase->deleteTodo(open)));
        QVERIFY(succeeds(useCase->deleteTodo(another)));
        QTRY_COMPARE(m_center->badgeCount(), 0);
        // Read through a record of its own, so this checks what was written down and not the
        // number the centre holds in memory.
        QTRY_COMPARE(Platform::NotificationRecord().badge(), 0);
    }

    // What the delivery agent shows while the app is closed: the same count, read beside the
    // app's own connection without writing to the store.
    void theClosedAppBadgeCountsAsTheAppDoes()
    {
        Clock::pin(local(2024, 10, 27, 12));
        m_store->add(Kind::today, "open", local(2024, 10, 27, 9));
        m_store->add(Kind::today, "late", local(2024, 10, 27, 23, 30));
        m_store->add(Kind::today, "done", local(2024, 10, 27, 10), true);
        m_store->add(Kind::today, "tomorrow", local(2024, 10, 28, 0, 0));
        m_store->add(Kind::today, "done later", local(2024, 10, 30, 9), true);
        m_store->add(Kind::someday, "someday", std::nullopt);
        const QStringList files = storeFiles(m_store->home().path());
        QVERIFY(!files.isEmpty());
        // Taken after the last to-do is added, so a difference at the end could come only from the
        // outlook's reads.
        const auto stamps = modificationTimes(files);

        // Turned into a pair of count and later change, which compares with ==; no value means
        // that the store could not be read.
        const auto outlook = [] {
            const auto counted = ZRNotification::closedAppBadgeOutlook();
            return counted ? std::optional(std::pair(counted->count, counted->changesOnALaterDay)) : std::nullopt;
        };
        // Today's two open ones count, and the open to-do of the 28th makes a later day differ.
        QCOMPARE(outlook(), std::optional(std::pair(2, true)));
        Clock::pin(local(2024, 10, 28, 0, 1));
        // The 28th shows its one to-do. The days after have just a done one, so the badge will
        // fall to 0, which is a change as well.
        QCOMPARE(outlook(), std::optional(std::pair(1, true)));
        // Only done to-dos later: tomorrow shows none, and so do the days after it.
        Clock::pin(local(2024, 10, 29, 0, 1));
        QCOMPARE(outlook(), std::optional(std::pair(0, false)));
        Clock::pin(local(2024, 10, 26, 12));
        // A day early nothing counts yet, but the two to-dos of the 27th are still to come.
        QCOMPARE(outlook(), std::optional(std::pair(0, true)));
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(false);
        // With the badge switched off nothing is counted and no later day can change it.
        QCOMPARE(outlook(), std::optional(std::pair(0, false)));
        QCOMPARE(storeFiles(m_store->home().path()), files);
        QCOMPARE(modificationTimes(files), stamps);
    }

    // The agent tells today's to-dos and those of later days by each to-do's own zone, as the
    // app shows them: a to-do planned elsewhere counts on the day it was planned for.
    void theClosedAppBadgeTellsDaysByTheTodosZones_data()
    {
        QTest::addColumn<QByteArray>("here");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("planned");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("later");
        // Seoul's 21st begins on the 20th in Los Angeles.
        QTest::newRow("Seoul's tomorrow, seen in Los Angeles")
            << QByteArray("America/Los_Angeles")
            << QDateTime(QDate(2026, 12, 20), QTime(12, 0), QTimeZone("America/Los_Angeles"))
            << QByteArray("Asia/Seoul") << QDateTime(QDate(2026, 12, 21), QTime(0, 0), QTimeZone("Asia/Seoul")) << 0
            << true;
        // 23:30 in Pago Pago on the 20th is already the 22nd in Kiritimati, 25 hours ahead: a day
        // gone there, with nothing to come.
        QTest::newRow("Pago Pago's yesterday, seen in Kiritimati")
            << QByteArray("Pacific/Kiritimati")
            << QDateTime(QDate(2026, 12, 21), QTime(12, 0), QTimeZone("Pacific/Kiritimati"))
            << QByteArray("Pacific/Pago_Pago")
            << QDateTime(QDate(2026, 12, 20), QTime(23, 30), QTimeZone("Pacific/Pago_Pago")) << 0 << false;
    }
    // One to-do for each row, planned in a zone other than the one the clock is read in. Going by
    // the moment would get both wrong: Seoul's midnight is 7:00 on the 20th in Los Angeles and
    // would count today, and the other would seem to lie ahead.
    void theClosedAppBadgeTellsDaysByTheTodosZones()
    {
        QFETCH(QByteArray, here);
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, planned);
        QFETCH(QDateTime, date);
        QFETCH(int, count);
        QFETCH(bool, later);
        pinTimeZone(here);
        Clock::pin(now);
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(true);
        const TodoModel todo{.id = QUuid::createUuid(),
                             .todo = QStringLiteral("planned elsewhere"),
                             .date = date,
                             .timeZone = QString::fromLatin1(planned)};
        QCoro::waitFor(TodayTodoProvider::shared().createTodo(todo));

        const auto outlook = ZRNotification::closedAppBadgeOutlook();
        QVERIFY(outlook);
        QCOMPARE(outlook->count, count);
        QCOMPARE(outlook->changesOnALaterDay, later);
    }

    // An empty home folder must give no outlook and one logged error. Looking must not create a
    // store there, so the folder is searched for the store's files at the end.
    void theClosedAppBadgeWithoutAStoreIsNoneAndMakesNone()
    {
        const TemporaryHome empty;
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(true);
        LogCapture log;
        QVERIFY(!ZRNotification::closedAppBadgeOutlook());
        QCOMPARE(notificationErrors(log).size(), 1);
        QVERIFY(storeFiles(empty.path()).isEmpty());
    }

    void unreadableStoreIsLoggedAndChangesNothing_data()
    {
        QTest::addColumn<bool>("brief");
        QTest::newRow("brief") << true;
        QTest::newRow("badge") << false;
    }
    // The brief and the badge are set while the store can still be read; the row then names which
    // of the two is renewed without it, and both must be as before.
    void unreadableStoreIsLoggedAndChangesNothing()
    {
        QFETCH(bool, brief);
        m_store->add(Kind::today, "open", local(2024, 3, 5, 9));
        QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));
        ZorimUserDefaults::Setting::needsShowCountBadge().setWrappedValue(true);
        // One open to-do can never count as 7, so a badge that was written anew would show.
        m_center->setBadgeCount(7);
        // Held until the end of the test, so the store stays unreadable for the call and the
        // checks after it.
        const UnreadableStore unreadable;

        LogCapture log;
        if (brief)
            QCoro::waitFor(m_notification->addBriefNotification(local(2024, 3, 5)));
        else
            QCoro::waitFor(m_notification->updateBadgeCountIfNeeded());
        // One failure is logged once, whatever number of reads the call makes.
        QCOMPARE(notificationErrors(log).size(), 1);
        QVERIFY(notificationErrors(log).first().startsWith(QStringLiteral("[❌] ")));
        QVERIFY(pendingWithId(*m_center, "Breif_2024.3.5"));
        QCOMPARE(m_center->badgeCount(), 7);
    }

    // A store that cannot be read while the alarms are brought in line is told in words, in a
    // toast as a failed write is, and the pending alarms stay as they were.
    void anUnreadableStoreWhileAligningIsToldInAToast()
    {
        // The shared state's notification and not the fixture's, because the toast is looked for
        // on the shared state's control.
        ZRNotification* notification = ZorimState::shared().notification();
        TodoModel todo{.id = QUuid::createUuid(),
                       .todo = QStringLiteral("kept"),
                       .options = {TodoOption::alarm(local(2024, 3, 5, 9))}};
        // The to-do is never written to the store: the request in the centre is what must come
        // through the failed alignment.
        notification->addTodoNotification(todo);
        const UnreadableStore unreadable;
        HomeBusLog bus(*ZorimState::shared().control());

        LogCapture log;
        // The result tells the caller that the alarms were not brought in line; the log, the toast
        // and the event below tell the same failure in three other places.
        QCOMPARE(QCoro::waitFor(notification->alignAlarms()), false);

        QCOMPARE(notificationErrors(log).size(), 1);
        // The toast gives the reason in words for the user, where the event below has the error's
        // code.
        QCOMPARE(bus.take(),
                 QStringList{"present:messageToast("
                             + localizedFormat(localized("alarms_align_failed"), {localized("failure_reason_no_store")})
                             + ")"});
        // The event for the analytics keeps the store's code.
        const QJsonObject event = Platform::Analytics::recorded().last();
        const QString told = event.value("parameters").toObject().begin().value().toString();
        QVERIFY2(
            told.startsWith(
                QStringLiteral("ZRNotification -> [code: %1] ").arg(Platform::ObjectStoreError::NoPersistentStore)),
            qPrintable(told));
        QVERIFY(pendingWithId(notification->notificationCenter(), uuidText(todo.id)));
        // The shared notification outlives this test and cleanup() does not reset it, so the alarm
        // is taken back by hand.
        notification->removeTodoNotification(todo);
    }

    // The answer to the permission request arrives after construction, hence the polling; from
    // then on checkAuthorized() must give the same answer.
    void permissionAnswerIsKept()
    {
        QTRY_VERIFY(m_notification->isAuthorized());
        std::promise<bool> answer;
        m_notification->checkAuthorized([&answer](bool granted) { answer.set_value(granted); });
        // get() blocks without running the event loop, so the callback has to come during the call
        // above or from another thread.
        QVERIFY(answer.get_future().get());
    }

private:
    // Declared in the order in which they are built: members are destroyed in reverse, so the
    // notification would go before its centre here as well.
    std::unique_ptr<LoadedStore> m_store;
    std::unique_ptr<UserNotificationCenter> m_center;
    std::unique_ptr<ZRNotification> m_notification;
};

// Runs with an event loop but without a GUI platform, so the polling and the awaited tasks work
// where there is no display.
QTEST_GUILESS_MAIN(ZRNotificationTests)
#include "ZRNotificationTests.moc"
