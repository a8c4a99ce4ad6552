#pragma once

#include "Common/CalendarWeekModel.h"
#include "ZorimAppExport.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// QML reaches the display types as DateGenerateHelper.DateGenerateType.weekly and .monthly.
namespace DateGenerateTypeValues {
Q_NAMESPACE_EXPORT(ZORIM_APP_EXPORT)
QML_NAMED_ELEMENT(DateGenerateHelper)

enum class DateGenerateType {
    weekly,
    monthly,
};
Q_ENUM_NS(DateGenerateType)
} // namespace DateGenerateTypeValues

// Decides which day stands in which cell of a calendar page: one week row for the
// strip, or six rows (42 consecutive days) for the month grid. Created for one date,
// with a week that starts on Sunday or on Monday.
class ZORIM_APP_EXPORT DateGenerateHelper
{
    Q_GADGET

public:
    using DateGenerateType = DateGenerateTypeValues::DateGenerateType;

    DateGenerateHelper(const QDateTime& date, DateGenerateType generatorType, bool needsStartMonday);

    DateGenerateType generatorType() const { return m_generatorType; }
    int maxDateCount() const { return maxCount(m_generatorType); }
    bool needsStartMonday() const { return m_needsStartMonday; }
    // The week strip's Sunday on or before the given date, at its time of day; the
    // given date itself for the month grid.
    QDateTime date() const { return m_date; }

    QList<CalendarWeekModel> make() const;

    static int maxCount(DateGenerateType type);
    static QString rawValue(DateGenerateType type);
    static std::optional<DateGenerateType> fromRawValue(const QString& rawValue);
    static QString localized(DateGenerateType type);
    static const QList<DateGenerateType>& allCases();

private:
    QList<CalendarWeekModel> makeWeeklyDayModel() const;
    QList<CalendarWeekModel> makeMonthlyDayModel() const;

    DateGenerateType m_generatorType;
    bool m_needsStartMonday;
    QDateTime m_date;
};
