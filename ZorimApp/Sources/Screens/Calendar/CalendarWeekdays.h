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

    // The raw weekday value shown in `column` (0 to 6) of a week that starts on Monday or Sunday.
    Q_INVOKABLE static int at(bool startsOnMonday, int column);
    Q_INVOKABLE static QString label(int weekDay);
};
