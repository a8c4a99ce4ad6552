#include "Clock.h"

#include "Override.h"

namespace {
Override<QDateTime> pinnedMoment;
} // namespace

QDateTime Clock::now()
{
    if (const auto pinned = pinnedMoment.value())
        return pinned->toLocalTime();
    return QDateTime::currentDateTime();
}

void Clock::pin(const QDateTime& moment)
{
    pinnedMoment.set(moment);
}

void Clock::unpin()
{
    pinnedMoment.set(std::nullopt);
}
