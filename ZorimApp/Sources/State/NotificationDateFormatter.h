#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>
#include <QString>

// An alarm time as the option sheet's alarm row and an alarm's subtitle show it, in the
// content language's locale ("오후" in Korean) and the local time zone.
class ZORIM_APP_EXPORT NotificationDateFormatter
{
public:
    NotificationDateFormatter() = delete;

    // "yyyy.MM.dd. AP hh:mm": 2024.03.05. PM 03:05
    static QString stringForDisplay(const QDateTime& date);
    // "AP hh:mm": PM 03:05
    static QString stringForNotification(const QDateTime& date);
};
