#pragma once

#include "Common/WeekDay.h"
#include "ZorimAppExport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The weekdays as a calendar row shows them: in the order of the first-weekday setting,
// each with its label.
class ZORIM_APP_EXPORT CalendarWeekdays : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Raw weekday values from the first day of the week to the last.
    Q_INVOKABLE static QList<int> ordered(bool startsOnMonday);
    Q_INVOKABLE static QString label(int weekDay);
};
