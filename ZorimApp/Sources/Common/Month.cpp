#include "Month.h"

std::optional<Month> monthFromRawValue(qint64 rawValue)
{
    if (rawValue < 1 || rawValue > 12)
        return std::nullopt;
    return static_cast<Month>(rawValue);
}

const QList<Month>& allMonths()
{
    static const QList<Month> cases = [] {
        QList<Month> months;
        for (int raw = 1; raw <= 12; ++raw)
            months.append(static_cast<Month>(raw));
        return months;
    }();
    return cases;
}
