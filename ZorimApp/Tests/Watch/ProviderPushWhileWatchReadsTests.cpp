#include "../Data/TodoStoreFixture.h"
#include "../Data/WatchLinkFixture.h"
#include "TemporaryHome.h"

#include "Common/Clock.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"

#include <QThread>
#include <qcoro/qcorotask.h>
#include <atomic>
#include <sched.h>

namespace {

using Message = QVariantMap;

// Every thread made from here on shares two cores, as on a two-core phone.
bool pinToTwoCores()
{
    cpu_set_t available;
    if (sched_getaffinity(0, sizeof available, &available) != 0)
        return false;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
        if (CPU_ISSET(cpu, &available)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    }
    return sched_setaffinity(0, sizeof two, &two) == 0;
}

TodoModel todo(const QString& text, qint64 index, std::optional<QDateTime> date)
{
    return TodoModel{.id = QUuid::createUuid(), .index = index, .todo = text, .date = date};
}

// QCoro's waitFor never returns from a task that throws, so failures are caught inside.
QCoro::Task<bool> succeeds(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

qsizetype listSize(const Message& message, const QString& key)
{
    return WatchTodoModel::decodeList(message.value(key).toByteArray()).value_or(QList<WatchTodoModel>()).size();
}

} // namespace

// A provider's saving write pushes its list to the watch from inside its context's queue,
// and the connection reads the list through the watch repository, which waits for a
// store context of its own; meanwhile the watch asks for both lists from the session's
// thread.
class ProviderPushWhileWatchReadsTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(pinToTwoCores()); }

    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_store = std::make_unique<TodoStoreFixture>(m_home->path());
        m_link = std::make_unique<WatchLinkFixture>(m_home->path(), *m_store);
        m_today = std::make_unique<TodayTodoProvider>();
        m_someday = std::make_unique<SomedayTodoProvider>();
        m_today->configure(m_store->newContext(), m_link->connection);
        m_someday->configure(m_store->newContext(), m_link->connection);
    }
    void cleanup()
    {
        m_today.reset();
        m_someday.reset();
        m_link.reset();
        m_store.reset();
        m_home.reset();
    }

    void manyWritesWhileTheWatchAsksForBothLists()
    {
        constexpr int todosPerList = 30;
        bool writing = true;
        std::optional<Message> lastAnswer;
        std::function<void()> ask = [&] {
            m_link->watch.sendMessage({{"command", "fetchTodoList"}}, [&](const Message& answer) {
                lastAnswer = answer;
                if (writing)
                    ask();
            });
        };
        ask();
        QTRY_VERIFY(lastAnswer.has_value());

        std::atomic_int failures = 0;
        std::atomic_bool written = false;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            const auto write = [&failures](QCoro::Task<> task) { failures += !QCoro::waitFor(succeeds(std::move(task))); };
            for (int n = 0; n < todosPerList; ++n) {
                TodoModel today = todo(QStringLiteral("today %1").arg(n), n, Clock::now());
                TodoModel someday = todo(QStringLiteral("someday %1").arg(n), n, std::nullopt);
                write(m_today->createTodo(today));
                write(m_someday->createTodo(someday));
                today.completed = someday.completed = true;
                write(m_today->updateTodo(today));
                write(m_someday->updateTodo(someday));
            }
            written = true;
        }));
        writer->start();
        QTRY_VERIFY_WITH_TIMEOUT(written, 180000);
        QVERIFY(writer->wait(10000));
        writing = false;
        QCOMPARE(failures.load(), 0);

        // The last push of each list shows every to-do written to it.
        const auto lastPushSize = [this](const QString& key) {
            const auto lists = m_link->pushedLists(key);
            return lists.isEmpty() ? 0 : lists.last().size();
        };
        QTRY_COMPARE(lastPushSize("todayTodoList"), todosPerList);
        QTRY_COMPARE(lastPushSize("somedayTodoList"), todosPerList);

        lastAnswer.reset();
        ask();
        QTRY_VERIFY(lastAnswer.has_value());
        QCOMPARE(listSize(*lastAnswer, "todayTodoList"), todosPerList);
        QCOMPARE(listSize(*lastAnswer, "somedayTodoList"), todosPerList);
    }

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<TodoStoreFixture> m_store;
    std::unique_ptr<WatchLinkFixture> m_link;
    std::unique_ptr<TodayTodoProvider> m_today;
    std::unique_ptr<SomedayTodoProvider> m_someday;
};

QTEST_MAIN(ProviderPushWhileWatchReadsTests)
#include "ProviderPushWhileWatchReadsTests.moc"
