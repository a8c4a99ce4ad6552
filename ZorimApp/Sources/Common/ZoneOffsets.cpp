/*
 * Reads a zone's offset changes for a span once, then answers each date by a binary search in that
 * list and plain arithmetic.
 */
#include "ZoneOffsets.h"

#include <algorithm>

ZoneOffsets::ZoneOffsets(const QTimeZone& zone, const QDateTime& first, const QDateTime& last)
    : m_offsetAtFirst(qint64(zone.offsetFromUtc(first)) * 1000)
{
    // Transitions come in order of time, which the search in dateOf() relies on.
    const QTimeZone::OffsetDataList changes = zone.transitions(first, last);
    m_changes.reserve(size_t(changes.size()));
    for (const QTimeZone::OffsetData& change : changes)
        m_changes.push_back({change.atUtc.toMSecsSinceEpoch(), qint64(change.offsetFromUtc) * 1000});
}

QDate ZoneOffsets::dateOf(const QDateTime& instant) const
{
    const qint64 at = instant.toMSecsSinceEpoch();
    // The last change at or before the instant holds.
    const auto next = std::upper_bound(m_changes.cbegin(), m_changes.cend(), at,
                                       [](qint64 at, const Change& change) { return at < change.at; });
    const qint64 local = at + (next == m_changes.cbegin() ? m_offsetAtFirst : std::prev(next)->offset);
    // Division truncates towards zero, so a negative remainder takes off one more day: -3,600,000
    // ms gives 0 - 1, which is 31 December 1969, while exactly -86,400,000 ms has no remainder and
    // stays at -1.
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    // Days before 1970 round down too.
    return QDate(1970, 1, 1).addDays(local / day - (local % day < 0 ? 1 : 0));
}
