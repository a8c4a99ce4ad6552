#include <WaitedMutex.h>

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
        // lock() counts the thread as waiting before it blocks; give it the moment to get there.
        QThread::msleep(50);
        // Transactions of a few milliseconds each, as an import's: the waiting thread sleeps
        // meanwhile, and wakes too late to take the mutex unless it is let in.
        for (int transaction = 0; transaction < 20; ++transaction) {
            mutex.unlock();
            mutex.letWaitingThreadsIn();
            mutex.lock();
            QThread::msleep(2);
        }
        QCOMPARE(turns.load(), 1);
        mutex.unlock();
        QVERIFY(waiter->wait());
    }
};

QTEST_GUILESS_MAIN(WaitedMutexTests)
#include "WaitedMutexTests.moc"
