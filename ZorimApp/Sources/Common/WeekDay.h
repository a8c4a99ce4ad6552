#pragma once

#include "ZorimAppExport.h"

#include <QHashFunctions>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QJsonValue>
#include <QList>
#include <optional>

// Sunday first, whatever day the user's week starts on: the raw value is the
// Gregorian weekday number of a date (1 = Sunday) minus 1.
namespace WeekDayValues {
Q_NAMESPACE_EXPORT(ZORIM_APP_EXPORT)
QML_NAMED_ELEMENT(WeekDay)

enum class WeekDay : int {
    sunday = 0,
    monday,
    tuesday,
    wednesday,
    thursday,
    friday,
    saturday,
};
Q_ENUM_NS(WeekDay)

inline int rawValue(WeekDay weekDay)
{
    return static_cast<int>(weekDay);
}

inline size_t qHash(WeekDay weekDay, size_t seed = 0) noexcept
{
    return ::qHash(rawValue(weekDay), seed);
}

} // namespace WeekDayValues
using WeekDayValues::WeekDay;

// The weekday with that raw value, or none outside 0 to 6.
ZORIM_APP_EXPORT std::optional<WeekDay> weekDayFromRawValue(qint64 rawValue);

// Sunday to Saturday.
ZORIM_APP_EXPORT const QList<WeekDay>& allWeekDays();

// The weekday's label: the localised text of "calendar_sunday" to "calendar_saturday".
ZORIM_APP_EXPORT QString localizedStirng(WeekDay weekDay);

// Coded form: the raw value as a bare JSON integer.
ZORIM_APP_EXPORT QJsonValue toJson(WeekDay weekDay);
// None for anything but the integers 0 to 6; the caller reports the corrupt data.
ZORIM_APP_EXPORT std::optional<WeekDay> weekDayFromJson(const QJsonValue& value);
