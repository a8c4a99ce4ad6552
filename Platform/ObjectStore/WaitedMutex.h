#pragma once

#include <QMutex>
#include <atomic>

namespace Platform {

// A mutex that knows whether threads wait for it. QMutex goes to whichever thread takes it
// first once it is free, and a thread that takes it again at once nearly always is that
// thread: one running transaction after transaction would keep a reader waiting through all
// of them. Between two, letWaitingThreadsIn gives the waiting threads their turn.
class WaitedMutex
{
public:
    void lock()
    {
        m_waiting.fetch_add(1, std::memory_order_relaxed);
        m_mutex.lock();
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
    }
    void unlock() { m_mutex.unlock(); }
    // Not holding it: returns once no thread waits for it any more, or after a few
    // milliseconds, should a waiting thread not get a processor in that time.
    void letWaitingThreadsIn();

private:
    QMutex m_mutex;
    std::atomic<int> m_waiting = 0;
};

} // namespace Platform
