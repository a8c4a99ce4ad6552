#pragma once

#include "ZorimAppExport.h"

#include <QHashFunctions>
#include <QList>
#include <optional>

enum class Month : int {
    january = 1,
    february,
    march,
    april,
    may,
    june,
    july,
    august,
    september,
    october,
    november,
    december,
};

inline int rawValue(Month month) { return static_cast<int>(month); }

// The month with that number, or none outside 1 to 12.
ZORIM_APP_EXPORT std::optional<Month> monthFromRawValue(qint64 rawValue);

// January to December.
ZORIM_APP_EXPORT const QList<Month>& allMonths();

inline size_t qHash(Month month, size_t seed = 0) noexcept { return ::qHash(rawValue(month), seed); }
