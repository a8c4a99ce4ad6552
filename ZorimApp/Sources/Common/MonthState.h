#pragma once

#include <QHashFunctions>

// Where a calendar cell's day lies relative to the month of its page.
enum class MonthState : int {
    prev,
    current,
    next,
};

inline size_t qHash(MonthState state, size_t seed = 0) noexcept { return ::qHash(static_cast<int>(state), seed); }
