#include "NotificationDateFormatter.h"

#include "LocalTimeZone.h"
#include "Common/Localized.h"

QString NotificationDateFormatter::stringForDisplay(const QDateTime& date)
{
    return contentLocale().toString(Platform::LocalTimeZone::of(date), QStringLiteral("yyyy.MM.dd. AP hh:mm"));
}

QString NotificationDateFormatter::stringForNotification(const QDateTime& date)
{
    return contentLocale().toString(Platform::LocalTimeZone::of(date), QStringLiteral("AP hh:mm"));
}
