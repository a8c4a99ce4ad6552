#pragma once

#include "ZorimAppExport.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <optional>

namespace MonthValues {
Q_NAMESPACE_EXPORT(ZORIM_APP_EXPORT)
QML_NAMED_ELEMENT(Month)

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
Q_ENUM_NS(Month)

inline int rawValue(Month month)
{
    return static_cast<int>(month);
}

inline size_t qHash(Month month, size_t seed = 0) noexcept
{
    return ::qHash(rawValue(month), seed);
}

} // namespace MonthValues
using MonthValues::Month;

// The month with that number, or none outside 1 to 12.
ZORIM_APP_EXPORT std::optional<Month> monthFromRawValue(qint64 rawValue);

// January to December.
ZORIM_APP_EXPORT const QList<Month>& allMonths();
