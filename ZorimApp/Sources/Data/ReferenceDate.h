#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <optional>

// Dates in stored and exchanged JSON are seconds since 2001-01-01 00:00:00 UTC,
// with a fraction where the date has one.
ZORIM_APP_EXPORT double secondsSinceReferenceDate(const QDateTime& date);
// None for a number of seconds no date can hold.
ZORIM_APP_EXPORT std::optional<QDateTime> dateFromReferenceSeconds(double seconds);
