#include "NotificationDateFormatter.h"

#include "Common/LocalTimeZone.h"
#include "Common/Localized.h"

QString NotificationDateFormatter::stringForDisplay(const QDateTime& date)
{
    return contentLocale().toString(LocalTimeZone::of(date), QStringLiteral("yyyy.MM.dd. AP hh:mm"));
}

QString NotificationDateFormatter::stringForNotification(const QDateTime& date)
{
    return contentLocale().toString(LocalTimeZone::of(date), QStringLiteral("AP hh:mm"));
}
