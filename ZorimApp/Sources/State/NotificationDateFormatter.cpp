#include "NotificationDateFormatter.h"

#include "Common/LocalTimeZone.h"

#include <QLocale>

QString NotificationDateFormatter::stringForDisplay(const QDateTime& date)
{
    return QLocale().toString(LocalTimeZone::of(date), QStringLiteral("yyyy.MM.dd. AP hh:mm"));
}

QString NotificationDateFormatter::stringForNotification(const QDateTime& date)
{
    return QLocale().toString(LocalTimeZone::of(date), QStringLiteral("AP hh:mm"));
}
