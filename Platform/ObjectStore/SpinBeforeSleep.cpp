#include "SpinBeforeSleep.h"

#include <QAbstractEventDispatcher>

namespace Platform {

namespace {

// Lets a sibling hyperthread run meanwhile.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
    __asm__ __volatile__("yield");
#endif
}

} // namespace

SpinBeforeSleep::SpinBeforeSleep(std::function<bool()> expecting)
    : m_expecting(std::move(expecting))
{
}

std::shared_ptr<SpinBeforeSleep> SpinBeforeSleep::make(std::function<bool()> expecting)
{
    return std::shared_ptr<SpinBeforeSleep>(new SpinBeforeSleep(std::move(expecting)));
}

void SpinBeforeSleep::keepCurrentThread()
{
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    // Emitted on the thread before each wait; the connection goes with the dispatcher.
    QObject::connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
        [self = shared_from_this()] { self->beforeSleep(); }, Qt::DirectConnection);
}

void SpinBeforeSleep::beforeSleep()
{
    if (!nothingWaits() || (m_expecting && !m_expecting()))
        return;
    const auto end = std::chrono::steady_clock::now() + budget;
    while (nothingWaits() && std::chrono::steady_clock::now() < end)
        relax();
}

} // namespace Platform
