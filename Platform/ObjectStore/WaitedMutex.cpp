/*
 * Polls the count of waiting threads, sleeping between looks, and gives up after about five
 * milliseconds if some remain.
 */
#include "WaitedMutex.h"

#include <QDeadlineTimer>
#include <chrono>
#include <thread>

namespace Platform {

void WaitedMutex::letWaitingThreadsIn()
{
    const QDeadlineTimer deadline(std::chrono::milliseconds(5));
    while (m_waiting.load(std::memory_order_relaxed) > 0 && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::microseconds(20));
}

} // namespace Platform
