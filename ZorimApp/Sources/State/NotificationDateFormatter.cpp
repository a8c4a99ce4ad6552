#include "NotificationDateFormatter.h"

#include <QLocale>

QString NotificationDateFormatter::stringForDisplay(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime(), QStringLiteral("yyyy.MM.dd. AP hh:mm"));
}

QString NotificationDateFormatter::stringForNotification(const QDateTime& date)
{
    return QLocale().toString(date.toLocalTime(), QStringLiteral("AP hh:mm"));
}
