#include "ProviderLinkFixture.h"

#include "Common/Clock.h"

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

    void init() { m_fixture = std::make_unique<ProviderLinkFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void manyWritesWhileTheWatchAsksForBothLists()
    {
        constexpr int todosPerList = 30;
        bool writing = true;
        std::optional<Message> lastAnswer;
        std::function<void()> ask = [&] {
            m_fixture->link.watch.sendMessage({{"command", "fetchTodoList"}}, [&](const Message& answer) {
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
            const auto write = [&failures](QCoro::Task<> task) {
                failures += !QCoro::waitFor(succeeds(std::move(task)));
            };
            for (int n = 0; n < todosPerList; ++n) {
                TodoModel today = todo(QStringLiteral("today %1").arg(n), n, Clock::now());
                TodoModel someday = todo(QStringLiteral("someday %1").arg(n), n, std::nullopt);
                write(m_fixture->today.createTodo(today));
                write(m_fixture->someday.createTodo(someday));
                today.completed = someday.completed = true;
                write(m_fixture->today.updateTodo(today));
                write(m_fixture->someday.updateTodo(someday));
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
            const auto lists = m_fixture->link.pushedLists(key);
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
    std::unique_ptr<ProviderLinkFixture> m_fixture;
};

QTEST_MAIN(ProviderPushWhileWatchReadsTests)
#include "ProviderPushWhileWatchReadsTests.moc"
