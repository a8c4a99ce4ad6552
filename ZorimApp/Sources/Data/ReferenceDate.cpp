#include "ReferenceDate.h"

#include <cmath>

namespace {
constexpr qint64 referenceDateMSecsSinceEpoch = 978307200000;
// About 285,000 years either way: far inside what a date can hold in milliseconds.
constexpr double largestSeconds = 9e12;
} // namespace

double secondsSinceReferenceDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMSecsSinceEpoch) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + referenceDateMSecsSinceEpoch, Qt::UTC);
}
