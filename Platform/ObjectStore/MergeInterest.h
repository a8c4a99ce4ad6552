#pragma once

#include <atomic>

namespace Platform {

// Whether another context's save may have anything to merge into a private-queue context:
// while work runs on its queue (it may have read rows from before the save), or while objects
// stay registered in it after its last work. Written on the context's queue, read by the
// saving thread, so that a context holding nothing is not woken for every save elsewhere.
class MergeInterest
{
public:
    void workBegins() { m_running.fetch_add(1); }
    // Set before the work counts as ended, so that a save that sees it ended sees this too.
    void workEnds(bool holdsObjects)
    {
        m_holdsObjects.store(holdsObjects);
        m_running.fetch_sub(1);
    }
    bool mayMerge() const { return m_running.load() > 0 || m_holdsObjects.load(); }

private:
    std::atomic<int> m_running = 0;
    std::atomic<bool> m_holdsObjects = false;
};

} // namespace Platform
