/*
 * Pinned and system time both pass through LocalTimeZone, so callers get local time whichever zone
 * the pinned moment was given in.
 */
#include "Clock.h"

#include "LocalTimeZone.h"
#include "Override.h"

namespace {
Override<QDateTime> pinnedMoment;
} // namespace

QDateTime Clock::now()
{
    if (const auto pinned = pinnedMoment.value())
        return Platform::LocalTimeZone::of(*pinned);
    return Platform::LocalTimeZone::of(QDateTime::currentDateTimeUtc());
}

void Clock::pin(const QDateTime& moment)
{
    pinnedMoment.set(moment);
}

void Clock::unpin()
{
    pinnedMoment.set(std::nullopt);
}
