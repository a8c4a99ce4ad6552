#include <QueueHop.h>
#include <SerialQueue.h>
#include <SpinBeforeSleep.h>

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <qcoro/qcorotask.h>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

using namespace Platform;
using Clock = std::chrono::steady_clock;

namespace {

// Pauses on both sides of the polling's budget, so that posts and answers come while a
// thread still polls, just after it gave up, and once it sleeps.
constexpr std::chrono::microseconds pauses[] = {std::chrono::microseconds(0),  std::chrono::microseconds(20),
                                                std::chrono::microseconds(45), std::chrono::microseconds(55),
                                                std::chrono::microseconds(80), std::chrono::microseconds(300)};

void busyWait(std::chrono::microseconds pause)
{
    for (const auto end = Clock::now() + pause; Clock::now() < end;) { }
}

QueueHop<int>::Enqueue onto(SerialQueue& queue)
{
    return [&queue](std::function<void()> work) { queue.async(std::move(work)); };
}

} // namespace

// A thread's event loop polls a moment before it sleeps when something is expected at once:
// nothing posted may be missed for it, and nothing else may make it poll.
class SpinBeforeSleepTests : public QObject
{
    Q_OBJECT

    // The application thread's sleeps: when each was announced, and when the polling before it
    // ended, by handlers on either side of the polling's own.
    std::vector<Clock::time_point> m_sleepAnnounced;
    std::vector<Clock::duration> m_polled;

private slots:
    void initTestCase()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { m_sleepAnnounced.push_back(Clock::now()); });
        // The first hop of the application sets the polling up on its thread.
        SerialQueue queue(SerialQueue::Kind::OwnThread, QStringLiteral("first"));
        QCOMPARE(QCoro::waitFor(
                     [&]() -> QCoro::Task<int> { co_return co_await QueueHop<int>(onto(queue), [] { return 1; }); }()),
                 1);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { m_polled.push_back(Clock::now() - m_sleepAnnounced.back()); });
    }

    void aQueuesWorkPostedAroundItsSleepAllRunsInOrder()
    {
        SerialQueue queue(SerialQueue::Kind::OwnThread, QStringLiteral("worker"));
        constexpr int count = 3000;
        std::vector<int> ran; // the queue's own
        std::atomic<int> done = 0;
        const std::unique_ptr<QThread> poster(QThread::create([&] {
            for (int i = 0; i < count; ++i) {
                busyWait(pauses[i % std::size(pauses)]);
                queue.async([&ran, &done, i] {
                    ran.push_back(i);
                    done.fetch_add(1, std::memory_order_release);
                });
            }
        }));
        poster->start();
        QVERIFY(poster->wait(60'000));
        for (QDeadlineTimer giveUp(60'000); done.load(std::memory_order_acquire) < count && !giveUp.hasExpired();)
            QThread::msleep(1);
        QCOMPARE(done.load(std::memory_order_acquire), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(ran[i], i);
    }

    void answersComingAroundTheApplicationsSleepAllResume()
    {
        SerialQueue queue(SerialQueue::Kind::OwnThread, QStringLiteral("answering"));
        constexpr int count = 2000;
        auto hops = [&]() -> QCoro::Task<int> {
            int sum = 0;
            for (int i = 0; i < count; ++i) {
                QueueHop<int> hop(onto(queue), [i] {
                    busyWait(pauses[i % std::size(pauses)]);
                    return i;
                });
                sum += co_await hop;
            }
            co_return sum;
        };
        QCOMPARE(QCoro::waitFor(hops()), count * (count - 1) / 2);
    }

    void theApplicationsThreadPollsOnlyWhileAHopAwaitsItsAnswer()
    {
        SerialQueue queue(SerialQueue::Kind::OwnThread, QStringLiteral("held"));
        QSemaphore held;
        bool failed = false;
        auto awaitHeld = [&]() -> QCoro::Task<> {
            try {
                co_await QueueHop<void>(onto(queue), [&held] {
                    held.acquire();
                    throw std::runtime_error("held work failed");
                });
            } catch (const std::runtime_error&) {
                failed = true;
            }
        };
        // Sleeps of the application's thread, each ended by a timer.
        const auto sleeps = [this](int count) {
            m_polled.clear();
            QTimer tick;
            int ticks = 0;
            connect(&tick, &QTimer::timeout, this, [&ticks] { ++ticks; });
            tick.start(2);
            while (ticks < count)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            return m_polled;
        };
        const auto polledWholeBudget = [](const std::vector<Clock::duration>& polled) {
            return std::count_if(polled.begin(), polled.end(),
                                 [](Clock::duration each) { return each >= SpinBeforeSleep::budget; });
        };

        QCoro::Task<> awaiting = awaitHeld();
        const auto whileAwaiting = sleeps(20);
        // Nothing answers meanwhile, so each sleep waits out the whole budget first.
        QCOMPARE(polledWholeBudget(whileAwaiting), qsizetype(whileAwaiting.size()));
        held.release();
        QCoro::waitFor(awaiting);
        QVERIFY(failed);

        // Answered (by a failure), the hop is no longer expected: a sleep passes at once, but
        // for the odd one that the system put off.
        const auto afterwards = sleeps(20);
        QCOMPARE_LT(polledWholeBudget(afterwards), qsizetype(afterwards.size() / 2));
    }
};

QTEST_GUILESS_MAIN(SpinBeforeSleepTests)
#include "SpinBeforeSleepTests.moc"
