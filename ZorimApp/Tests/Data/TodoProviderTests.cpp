/*
 * Tests the today and someday providers against a real store, with a link that records the lists
 * pushed to it. A write goes into the provider's context, is saved at once or left pending, and a
 * save that changed something pushes the list concerned. The tests therefore look at three places:
 * what the provider reads, how many rows the store holds, and which lists were pushed. Pushes
 * arrive later through the event loop, so they are waited for with QTRY_COMPARE. Failures, missing
 * contexts, a change of context in mid-work and writes from several threads are covered too.
 */
#include "LogCapture.h"
#include "TodoValues.h"
#include "PinnedTimeZone.h"
#include "ProviderLinkFixture.h"

#include "Data/UuidText.h"
#include "Common/Clock.h"
#include "Data/TodoEntity.h"
#include "SomedayTodo.h"
#include "TodayTodo.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <qcoro/qcorotask.h>

using Platform::MergePolicy;
using Type = TodoModel::TodoType;

namespace {

// Local time, which initTestCase pins to Europe/Berlin before the first test and its table run.
QDateTime berlin(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Each call makes a new id, so a to-do built here is unknown to the store until it is created. The
// type is left at its default.
TodoModel todo(const QString& text, qint64 index, std::optional<QDateTime> date = std::nullopt)
{
    return TodoModel{.id = QUuid::createUuid(), .index = index, .todo = text, .date = date};
}

// Keeps the order of the list, so comparing the texts checks the sorting as well.
QStringList texts(const QList<TodoModel>& models)
{
    QStringList list;
    for (const TodoModel& model : models)
        list.append(model.todo);
    return list;
}

// Blocks the test until the task ends. It is meant for tasks that succeed; a task expected to
// throw goes through throws instead.
template<typename T>
T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// QCoro's waitFor never returns from a task that throws, so the failure is caught
// inside a coroutine first.
struct Outcome
{
    // Null when the task ended normally.
    std::exception_ptr failure;
    explicit operator bool() const { return bool(failure); }
};

// Turns an exception into an ordinary result. The task is taken by value, so the coroutine itself
// keeps it alive while awaiting it.
QCoro::Task<Outcome> failureOf(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// True only if the task failed with Error or a class derived from it. A task that succeeds and one
// that fails with something else both give false.
template<typename Error>
bool throws(QCoro::Task<> task)
{
    const Outcome outcome = QCoro::waitFor(failureOf(std::move(task)));
    if (!outcome)
        return false;
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

Q_DECLARE_METATYPE(Type)

class TodoProviderTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    // A new fixture for each test, so that rows and recorded pushes start from nothing.
    void init() { m_fixture = std::make_unique<ProviderLinkFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void createReadUpdateDelete_data()
    {
        QTest::addColumn<Type>("type");
        QTest::newRow("today") << Type::today;
        QTest::newRow("someday") << Type::someday;
    }
    // Takes one to-do through its whole life in either list. The first to-do is created with index
    // 1 and the second with index 0, so the reading order shows that the index decides and not the
    // order of creation.
    void createReadUpdateDelete()
    {
        QFETCH(Type, type);
        TodoProvider& provider = this->provider(type);
        const QDateTime now = berlin(2024, 5, 2, 9, 30);
        TodoModel first = todo("first", 1, now);
        first.timeZone = QStringLiteral("Asia/Seoul");
        first.type = type == Type::today ? Type::someday : Type::today; // the provider decides
        first.options = {TodoOption::alarm(now)};
        wait(provider.createTodo(first));
        wait(provider.createTodo(todo("zero", 0, now)));
        QCOMPARE(texts(readList(type)), (QStringList{"zero", "first"}));

        // Looked up in lower case here and as uuidText writes it further down: the case of the id
        // text must not matter.
        const TodoModel stored = wait(provider.readTodo(uuidText(first.id).toLower())).value(0);
        QCOMPARE(stored.type, type);
        QCOMPARE(stored.date, now);
        QCOMPARE(stored.timeZone, QStringLiteral("Asia/Seoul"));
        QCOMPARE(stored.alarmDate(), now);
        QCOMPARE(todoValues(stored), todoValues(first));

        TodoModel edited = stored;
        edited.todo = QStringLiteral("edited");
        edited.completed = true;
        edited.date = std::nullopt;
        edited.timeZone = std::nullopt;
        edited.index = 5;
        edited.options = {};
        edited.receiveNotification = true;
        wait(provider.updateTodo(edited));
        const TodoModel updated = wait(provider.readTodo(uuidText(first.id))).value(0);
        QCOMPARE(todoValues(updated), todoValues(edited));
        QCOMPARE(updated.date, std::nullopt);
        QCOMPARE(updated.timeZone, QStringLiteral("Asia/Seoul")); // an edit keeps the zone
        QCOMPARE(updated.index, 5);
        QVERIFY(updated.receiveNotification);

        wait(provider.deleteTodo(edited));
        QCOMPARE(texts(readList(type)), QStringList{"zero"});
        // Counted in the store and not through the provider, so the deletion must have been saved.
        QCOMPARE(m_fixture->store.storedCount(TodoEntity::entityName(type)), 1);
    }

    void lookupsByIdText()
    {
        const QUuid id = QUuid::createUuid();
        // Two rows share one id, the third row has no id and the fourth no text, as a store may
        // hold them whatever the provider itself would write.
        m_fixture->store.insert(TodayTodo::entityName, {{"id", id}, {"todo", "late"}, {"index", qint64(3)}});
        m_fixture->store.insert(TodayTodo::entityName, {{"id", id}, {"todo", "early"}, {"index", qint64(1)}});
        m_fixture->store.insert(TodayTodo::entityName, {{"todo", "no id"}});
        m_fixture->store.insert(TodayTodo::entityName, {{"id", QUuid::createUuid()}});
        QCOMPARE(texts(wait(m_fixture->today.readTodo(uuidText(id).toLower()))), (QStringList{"early", "late"}));
        // A text that is no UUID finds nothing and does not fail.
        QVERIFY(wait(m_fixture->today.readTodo(QStringLiteral("Breif_2024.5.2"))).isEmpty());
        // Only the two complete rows are listed; those without an id or a text are left out.
        QCOMPARE(wait(m_fixture->today.readAll()).size(), 2);

        // With several rows of one id, an update or a deletion touches only the first by index.
        // The edit therefore replaces early (1) and leaves late (3) as it is, and the deletion
        // then removes the edited row.
        TodoModel edited = todo("edited", 0);
        edited.id = id;
        wait(m_fixture->today.updateTodo(edited));
        QCOMPARE(texts(wait(m_fixture->today.readTodo(uuidText(id)))), (QStringList{"edited", "late"}));
        wait(m_fixture->today.deleteTodo(edited));
        QCOMPARE(texts(wait(m_fixture->today.readTodo(uuidText(id)))), QStringList{"late"});
    }

    void equalIndexesReadInIdOrder_data()
    {
        QTest::addColumn<Type>("type");
        QTest::newRow("today") << Type::today;
        QTest::newRow("someday") << Type::someday;
    }
    void equalIndexesReadInIdOrder()
    {
        // Two machines that each put a to-do at the top leave equal indexes once they have
        // read each other's changes; both must show one order.
        QFETCH(Type, type);
        const QDateTime day = berlin(2024, 5, 2, 9, 30);
        // Stored in the order 3, 1, 2 with one index and one date, so only the id can put them in
        // the order 1, 2, 3. The text is the first digit of the id.
        for (const char* id : {"30000000-0000-4000-8000-000000000000", "10000000-0000-4000-8000-000000000000",
                               "20000000-0000-4000-8000-000000000000"}) {
            m_fixture->store.insert(TodoEntity::entityName(type),
                                    {{"id", QUuid::fromString(QLatin1String(id))},
                                     {"todo", QLatin1String(id).left(1)},
                                     {"index", qint64(0)},
                                     {"date", day}});
        }
        QCOMPARE(texts(readList(type)), (QStringList{"1", "2", "3"}));
    }

    void readsInIndexOrderWhateverTheStoredOrder_data() { equalIndexesReadInIdOrder_data(); }
    void readsInIndexOrderWhateverTheStoredOrder()
    {
        QFETCH(Type, type);
        const QDateTime day = berlin(2024, 5, 2, 9, 30);
        // Stored out of order on purpose, so that neither the order of insertion nor that of the
        // rows gives the expected list by chance.
        for (const qint64 index : {3, 0, 2, 1})
            m_fixture->store.insert(
                TodoEntity::entityName(type),
                {{"id", QUuid::createUuid()}, {"todo", QString::number(index)}, {"index", index}, {"date", day}});
        const QStringList expected{"0", "1", "2", "3"};
        QCOMPARE(texts(readList(type)), expected);
        if (type == Type::today)
            QCOMPARE(texts(wait(m_fixture->today.readTodo(day, day.addDays(1)))), expected);
    }

    // Both ends are taken back to the start of their day, and the day of the end is left out. From
    // noon on 30 March to 18:00 the same day is thus an empty range, while from noon to 01:00 on
    // the 31st is the whole of the 30th, including its midnight, which lies before the given
    // start.
    void readByDay_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same day") << berlin(2024, 3, 30, 12) << berlin(2024, 3, 30, 18) << QStringList();
        QTest::newRow("ordinary day") << berlin(2024, 3, 30, 12) << berlin(2024, 3, 31, 1)
                                      << QStringList{"30 start", "30 end"};
        // Clocks in Berlin change on 31 March and 27 October 2024. Counting 24 hours from midnight
        // would reach 01:00 on 1 April and take in "1 start"; in October it would stop at 23:00
        // and miss "27 end" at 23:59.
        QTest::newRow("23-hour day") << berlin(2024, 3, 31, 12) << berlin(2024, 4, 1, 12)
                                     << QStringList{"31 start", "31 end"};
        QTest::newRow("25-hour day") << berlin(2024, 10, 27, 23, 59) << berlin(2024, 10, 28)
                                     << QStringList{"27 start", "27 end"};
    }
    void readByDay()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(QStringList, expected);
        const QList<TodoModel> stored{
            todo("30 start", 0, berlin(2024, 3, 30)),
            todo("30 end", 1, berlin(2024, 3, 30, 23, 59)),
            todo("31 start", 2, berlin(2024, 3, 31)),
            todo("31 end", 3, berlin(2024, 3, 31, 23, 59)),
            todo("1 start", 4, berlin(2024, 4, 1)),
            todo("27 start", 5, berlin(2024, 10, 27)),
            todo("27 end", 6, berlin(2024, 10, 27, 23, 59)),
            todo("28 start", 7, berlin(2024, 10, 28)),
            todo("undated", 8),
        };
        // Only the last create saves, and it stores the pending ones before it as well. The list
        // is const, so last() refers to the element itself and comparing addresses finds it.
        for (const TodoModel& model : stored)
            wait(m_fixture->today.createTodo(model, &model == &stored.last()));
        QCOMPARE(texts(wait(m_fixture->today.readTodo(start, end))), expected);
        // Reading everything also returns the to-do without a date, which belongs to no day.
        QCOMPARE(wait(m_fixture->today.readAll()).size(), stored.size());
    }

    void batchSavesOnceAtItsLastWrite_data() { createReadUpdateDelete_data(); }
    // The second argument says whether a write saves. Writes with false stay in the context, where
    // the provider sees them, while the store still holds one row and nothing is pushed. The last
    // create then saves them all: three rows, and one further push.
    void batchSavesOnceAtItsLastWrite()
    {
        QFETCH(Type, type);
        TodoProvider& provider = this->provider(type);
        const QDateTime today = Clock::now();
        TodoModel moved = todo("moved", 0, today);
        wait(provider.createTodo(moved));
        QTRY_COMPARE(pushes(type), 1);

        moved.index = 1;
        wait(provider.updateTodo(moved, false));
        wait(provider.createTodo(todo("new", 0, today), false));
        QCOMPARE(texts(readList(type)), (QStringList{"new", "moved"})); // the provider sees its pending writes
        QCOMPARE(m_fixture->store.storedCount(TodoEntity::entityName(type)), 1);
        // An update of an id that is not there neither fails nor adds a row; the store ends up
        // with three rows and not four.
        wait(provider.updateTodo(todo("unknown", 9), false));

        wait(provider.createTodo(todo("last", 2, today)));
        QCOMPARE(m_fixture->store.storedCount(TodoEntity::entityName(type)), 3);
        QTRY_COMPARE(pushes(type), 2);
        QCOMPARE(pushedList(type), (QStringList{"new", "moved", "last"}));
    }

    void writesThatChangeNothingAreNotSaved()
    {
        wait(m_fixture->today.createTodo(todo("a", 0, Clock::now())));
        QTRY_COMPARE(pushes(Type::today), 1);
        wait(m_fixture->today.updateTodo(todo("unknown", 0)));
        wait(m_fixture->today.deleteTodo(todo("unknown", 0)));
        // The write to the other list serves as a marker. Once its push has arrived, pushes from
        // the two earlier calls would have had their turn too, so the count of 1 below is not
        // merely taken too early.
        wait(m_fixture->someday.createTodo(todo("marker", 0)));
        QTRY_COMPARE(pushes(Type::someday), 1);
        QCOMPARE(pushes(Type::today), 1);
    }

    // A delete that finds nothing still saves what earlier writes left pending.
    void deleteOfAMissingTodoSavesWhatIsPending()
    {
        wait(m_fixture->today.createTodo(todo("pending", 0, Clock::now()), false));
        QCOMPARE(m_fixture->store.storedCount(TodayTodo::entityName), 0);
        // No row matches, but the deletion still saves, and the pending create goes into the store
        // with it.
        wait(m_fixture->today.deleteTodo(todo("gone", 0)));
        QCOMPARE(m_fixture->store.storedCount(TodayTodo::entityName), 1);
    }

    // Work that throws midway leaves nothing behind, and the next batch starts clean.
    void batchThatThrowsStoresNothing()
    {
        // Given to the today provider although it writes to the someday list: a batch reaches both
        // lists whichever provider runs it.
        auto failing = [](TodoBatch& batch) {
            batch.insert(batch.somedayList(), 0, todo("half", 0));
            throw std::runtime_error("stopped midway");
        };
        QVERIFY(throws<std::runtime_error>(m_fixture->today.batch(failing)));
        auto adding = [](TodoBatch& batch) { batch.insert(batch.somedayList(), 0, todo("whole", 0)); };
        // This batch saves the context. Had the insert of "half" stayed pending, it would be
        // stored and listed here too, so the single text shows that it was undone.
        wait(m_fixture->today.batch(adding));
        QCOMPARE(texts(wait(m_fixture->someday.readTodo())), QStringList{"whole"});
        QTRY_COMPARE(pushes(Type::someday), 1);
    }

    void deleteAlwaysSaves()
    {
        const TodoModel model = todo("a", 0);
        wait(m_fixture->someday.createTodo(model));
        // Passing false does not hold back a deletion: the row is gone from the store at once, and
        // its push follows that of the create.
        wait(m_fixture->someday.deleteTodo(model, false));
        QCOMPARE(m_fixture->store.storedCount(SomedayTodo::entityName), 0);
        QTRY_COMPARE(pushes(Type::someday), 2);
        QCOMPARE(pushes(Type::today), 0);
    }

    void failedSaveIsRolledBackAndThrown()
    {
        // A context that neither takes in nor overrides what others save.
        const auto context = m_fixture->store.newContext(MergePolicy::Error, false);
        m_fixture->today.configure(context, m_fixture->link.connection);
        TodoModel mine = todo("mine", 0, Clock::now());
        wait(m_fixture->today.createTodo(mine));
        QTRY_COMPARE(pushes(Type::today), 1);

        // Leaves an unsaved edit in the context and then changes the same stored row through
        // another one, so the next save meets a conflict.
        mine.todo = QStringLiteral("pending edit");
        wait(m_fixture->today.updateTodo(mine, false));
        writeElsewhere(mine.id, QStringLiteral("their edit"));

        LogCapture log;
        // The failed save takes back everything pending, not just the new to-do: "second" is not
        // stored, and "pending edit" gives way to the text the other context saved.
        QVERIFY(throws<Platform::ObjectStoreError>(m_fixture->today.createTodo(todo("second", 1, Clock::now()))));
        QVERIFY(logged(log, "context save error "));
        bool pending = true;
        // Asked inside performAndWait, since the context is to be used only from its own queue.
        context->performAndWait([&] { pending = context->hasChanges(); });
        QVERIFY(!pending);
        QCOMPARE(m_fixture->store.storedCount(TodayTodo::entityName), 1);
        QCOMPARE(texts(wait(m_fixture->today.readAll())), QStringList{"their edit"});
        QTRY_COMPARE(pushes(Type::today), 2); // the watch is shown what is stored
    }

    void withoutContext_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<bool>("readIsLogged");
        QTest::newRow("today") << Type::today << true;
        QTest::newRow("someday") << Type::someday << false;
    }
    // The providers are local and never configured. A read without a context gives an empty list,
    // logged as "No Context" for today alone, while each of the three writes throws and logs a
    // line of its own.
    void withoutContext()
    {
        QFETCH(Type, type);
        QFETCH(bool, readIsLogged);
        TodayTodoProvider today;
        SomedayTodoProvider someday;
        TodoProvider& provider = type == Type::today ? static_cast<TodoProvider&>(today) : someday;
        LogCapture log;
        QVERIFY(wait(type == Type::today ? today.readAll() : someday.readTodo()).isEmpty());
        QCOMPARE(logged(log, "No Context"), readIsLogged);
        QVERIFY(throws<TodoProviderError>(provider.createTodo(todo("a", 0))));
        QVERIFY(throws<TodoProviderError>(provider.updateTodo(todo("a", 0))));
        QVERIFY(throws<TodoProviderError>(provider.deleteTodo(todo("a", 0))));
        int contextErrors = 0;
        for (const auto& line : log.lines())
            contextErrors += line.message.contains("context error");
        QCOMPARE(contextErrors, 3);
    }

    void reconfiguringSavesWhatIsPending()
    {
        wait(m_fixture->someday.createTodo(todo("pending", 0), false));
        QCOMPARE(m_fixture->store.storedCount(SomedayTodo::entityName), 0);
        // Handing over a new context makes the provider save what the old one held. That happens
        // after configure has returned, hence the waiting checks.
        m_fixture->someday.configure(m_fixture->store.newContext(), m_fixture->link.connection);
        QTRY_COMPARE(m_fixture->store.storedCount(SomedayTodo::entityName), 1);
        QTRY_COMPARE(pushes(Type::someday), 1);
        QCOMPARE(texts(wait(m_fixture->someday.readTodo())), QStringList{"pending"});
    }

    void aWriteThroughTheNewContextFindsWhatTheOldOneHeld()
    {
        const auto first = m_fixture->store.newContext();
        m_fixture->someday.configure(first, m_fixture->link.connection);
        TodoModel model = todo("pending", 0);
        wait(m_fixture->someday.createTodo(model, false));
        // The old context stays busy until well after the update below is under way.
        QSemaphore busy;
        // Blocks the queue of the old context, so the save of its pending to-do cannot run before
        // the semaphore is released.
        first->perform([&busy] { busy.acquire(); });
        m_fixture->someday.configure(m_fixture->store.newContext(), m_fixture->link.connection);
        // The timer fires in the event loop that the wait for the update runs, so the release
        // comes 100 ms into that wait.
        QTimer::singleShot(100, [&busy] { busy.release(); });
        model.completed = true;
        // Must not run until the old context has saved. An update of a to-do that is not found
        // changes nothing, so completed would stay false if it went ahead too early.
        wait(m_fixture->someday.updateTodo(model));
        const QList<TodoModel> stored = readList(Type::someday);
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first().completed);
    }

    // Odd threads write to today and even ones to someday, three threads each, while this thread
    // exchanges the contexts of both providers five times. No write may fail, get lost or be
    // stored twice.
    void writesFromManyThreads()
    {
        constexpr int threads = 6;
        constexpr int writesPerThread = 15;
        QList<QThread*> workers;
        std::atomic_int failures = 0;
        for (int t = 0; t < threads; ++t) {
            workers.append(QThread::create([this, t, &failures] {
                for (int n = 0; n < writesPerThread; ++n) {
                    TodoProvider& target = provider(t % 2 ? Type::today : Type::someday);
                    TodoModel model = todo(QStringLiteral("%1-%2").arg(t).arg(n), n, Clock::now());
                    // Saves for every third n only (0, 3, 6 and so on), so many creates are still
                    // pending when the context may be exchanged. The update after it saves in any
                    // case. Workers just count failures, which are checked once they have ended.
                    failures += bool(QCoro::waitFor(failureOf(target.createTodo(model, n % 3 == 0))));
                    model.completed = true;
                    failures += bool(QCoro::waitFor(failureOf(target.updateTodo(model))));
                }
            }));
            workers.last()->start();
        }
        for (int round = 0; round < 5; ++round) {
            m_fixture->today.configure(m_fixture->store.newContext(), m_fixture->link.connection);
            m_fixture->someday.configure(m_fixture->store.newContext(), m_fixture->link.connection);
            QTest::qWait(10); // spreads the reconfigurations over the writes
        }
        for (QThread* worker : workers) {
            // Gives each worker up to two minutes, so a deadlock ends as a failed check and not as
            // a hanging test.
            QVERIFY(worker->wait(120000));
            delete worker;
        }
        QCOMPARE(failures.load(), 0);
        // 6 / 2 * 15 = 45 to-dos in each list.
        const int perList = threads / 2 * writesPerThread;
        QCOMPARE(m_fixture->store.storedCount(TodayTodo::entityName), perList);
        QCOMPARE(m_fixture->store.storedCount(SomedayTodo::entityName), perList);
        // An update that missed its to-do would have left it open without any error, so the flag
        // shows that each update found what the create before it wrote.
        for (const TodoModel& model : wait(m_fixture->someday.readTodo()))
            QVERIFY(model.completed);
    }

private:
    // The cast gives both branches of the conditional the common base type, without which they
    // would not match.
    TodoProvider& provider(Type type)
    {
        return type == Type::today ? static_cast<TodoProvider&>(m_fixture->today) : m_fixture->someday;
    }

    // Takes the whole list in either case; for today that includes undated to-dos.
    QList<TodoModel> readList(Type type)
    {
        return wait(type == Type::today ? m_fixture->today.readAll() : m_fixture->someday.readTodo());
    }

    // The key under which the link records the pushes of a list.
    static QString listKey(Type type) { return type == Type::today ? "todayTodoList" : "somedayTodoList"; }
    int pushes(Type type) const { return m_fixture->link.pushedLists(listKey(type)).size(); }
    // The texts of the latest push. At least one must have arrived, since last() needs a list that
    // is not empty, so callers wait for the count of pushes first.
    QStringList pushedList(Type type) const
    {
        QStringList list;
        const auto lists = m_fixture->link.pushedLists(listKey(type));
        for (const WatchTodoModel& record : lists.last())
            list.append(record.todo);
        return list;
    }

    // Stands in for another writer: a separate context changes the text and saves, while the
    // provider's context knows nothing of it. The to-do must already be saved in the today list,
    // as first() expects a match.
    void writeElsewhere(const QUuid& id, const QString& text)
    {
        const auto other = m_fixture->store.newContext();
        other->performAndWait([&] {
            Platform::FetchRequest request(TodayTodo::entityName);
            request.setPredicate(Platform::Predicate::equal("id", id));
            other->fetch(request).first()->setValue("todo", text);
            other->save();
        });
    }

    static bool logged(const LogCapture& log, const QString& text)
    {
        for (const auto& line : log.lines())
            if (line.message.contains(text))
                return true;
        return false;
    }

    std::unique_ptr<ProviderLinkFixture> m_fixture;
};

QTEST_MAIN(TodoProviderTests)
#include "TodoProviderTests.moc"
