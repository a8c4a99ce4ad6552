#pragma once

#include "ZorimAppExport.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace MonthStateValues {
Q_NAMESPACE_EXPORT(ZORIM_APP_EXPORT)
QML_NAMED_ELEMENT(MonthState)

// Where a calendar cell's day lies relative to the month of its page.
enum class MonthState : int {
    prev,
    current,
    next,
};
Q_ENUM_NS(MonthState)

inline size_t qHash(MonthState state, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(state), seed);
}

} // namespace MonthStateValues
using MonthStateValues::MonthState;
