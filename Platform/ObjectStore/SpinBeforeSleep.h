#pragma once

#include "ObjectStoreExport.h"

#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

// Keeps a thread's event loop polling for a short while before it sleeps, when something is
// expected at once: the next work of a queue that has just run one, or the answer of a hop
// onto a store's queue. Waking a sleeping thread costs the kernel tens of microseconds on a
// virtual machine, as much as a save's own work; a wait that ends within the budget does
// without it. What is posted is counted on both sides, so a post made before the loop came
// to sleep never makes it poll.
class PLATFORM_OBJECTSTORE_EXPORT SpinBeforeSleep : public std::enable_shared_from_this<SpinBeforeSleep>
{
public:
    // About twice what a wake-up costs: a wait that outlasts it loses at most that much more.
    static constexpr std::chrono::microseconds budget{50};

    // `expecting`, asked on the kept thread before each sleep, says whether anything is
    // expected; always when empty.
    static std::shared_ptr<SpinBeforeSleep> make(std::function<bool()> expecting = {});
    // On the thread whose event loop it keeps from then on; nothing on a thread without one.
    void keepCurrentThread();

    // From any thread, once what is expected has been posted to the thread.
    void posted() { m_posted.fetch_add(1, std::memory_order_release); }
    // On the thread, as it takes one thing posted.
    void taken() { ++m_taken; }

private:
    explicit SpinBeforeSleep(std::function<bool()> expecting);
    void beforeSleep();
    bool nothingWaits() const { return m_posted.load(std::memory_order_acquire) == m_taken; }

    const std::function<bool()> m_expecting;
    std::atomic<quint64> m_posted = 0;
    quint64 m_taken = 0; // the thread's own
};

} // namespace Platform
