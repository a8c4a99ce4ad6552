#include <WaitedMutex.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>

using namespace Platform;

// A thread that takes the mutex again right after letting it go would have it before any
// thread that waited: between two, letWaitingThreadsIn gives the waiting ones their turn.
class WaitedMutexTests : public QObject
{
    Q_OBJECT

private slots:
    void aWaitingThreadTakesTheMutexBeforeItIsTakenAgain()
    {
        WaitedMutex mutex;
        QSemaphore waiting;
        std::atomic<int> turns = 0;
        mutex.lock();
        const std::unique_ptr<QThread> waiter(QThread::create([&] {
            waiting.release();
            mutex.lock();
            ++turns;
            mutex.unlock();
        }));
        waiter->start();
        waiting.acquire();
        // While the mutex stays held, the waiting thread cannot get in: letting it in then
        // takes the whole bound, once the thread has come to wait.
        QElapsedTimer waited;
        bool waitedForIt = false;
        for (QDeadlineTimer giveUp(10'000); !waitedForIt && !giveUp.hasExpired();) {
            waited.start();
            mutex.letWaitingThreadsIn();
            waitedForIt = waited.elapsed() >= 4;
        }
        QVERIFY(waitedForIt);
        // Let go, it goes to the waiting thread before it is taken again.
        mutex.unlock();
        mutex.letWaitingThreadsIn();
        mutex.lock();
        QCOMPARE(turns.load(), 1);
        mutex.unlock();
        QVERIFY(waiter->wait());
    }
};

QTEST_GUILESS_MAIN(WaitedMutexTests)
#include "WaitedMutexTests.moc"
