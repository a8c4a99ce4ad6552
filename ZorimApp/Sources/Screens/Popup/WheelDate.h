#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a wheel date picker's columns stand for, in local time: the day column counts days
// from its start day, the hour and minute columns show the wall clock. Readable from QML.
class ZORIM_APP_EXPORT WheelDate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The columns a wheel shows.
    enum class Components { dateAndTime, date, hourAndMinute };
    Q_ENUM(Components)

    using QObject::QObject;

    // The moment the columns show: `start`'s day moved by `dayOffset` calendar days, at
    // `hour`:`minute` (seconds 0), or at `start`'s time of day for a wheel of days alone. A
    // time that a clock change skips moves on by the skipped span (02:30 becomes 03:30).
    Q_INVOKABLE static QDateTime compose(const QDateTime& start, int dayOffset, int hour, int minute,
                                         WheelDate::Components components);
    Q_INVOKABLE static int hour(const QDateTime& date);
    Q_INVOKABLE static int minute(const QDateTime& date);
    // Calendar days from `start`'s day to `day`'s, in local time.
    Q_INVOKABLE static int dayOffset(const QDateTime& start, const QDateTime& day);
    // The day `dayOffset` days after `start`'s, as the day column writes it: with its year
    // when that is not the current one.
    Q_INVOKABLE static QString dayTitle(const QDateTime& start, int dayOffset);
};
