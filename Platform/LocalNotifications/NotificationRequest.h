#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>
#include <optional>

#if defined(PLATFORM_LOCALNOTIFICATIONS_LIBRARY)
#define PLATFORM_LOCALNOTIFICATIONS_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_LOCALNOTIFICATIONS_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

// Calendar fields a trigger matches, on the Gregorian calendar in the local time zone.
// A field left out matches any value when a smaller field is given, else its smallest value:
// {hour 8} fires daily at 08:00:00, {minute 30} hourly at xx:30:00.
struct PLATFORM_LOCALNOTIFICATIONS_EXPORT DateComponents
{
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;

    // The first local moment after `after` that matches, or none.
    std::optional<QDateTime> nextDate(const QDateTime& after) const;

    bool operator==(const DateComponents&) const = default;
};

struct PLATFORM_LOCALNOTIFICATIONS_EXPORT CalendarNotificationTrigger
{
    DateComponents dateComponents;
    bool repeats = false;

    bool operator==(const CalendarNotificationTrigger&) const = default;
};

struct PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationContent
{
    QString title;
    QString subtitle;
    QString body;
    std::optional<int> badge;
    bool playsDefaultSound = false;
    // JSON-compatible values only; anything else is dropped when stored.
    QVariantMap userInfo;

    bool operator==(const NotificationContent&) const = default;
};

struct PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationRequest
{
    QString identifier;
    NotificationContent content;
    // None: delivered at once.
    std::optional<CalendarNotificationTrigger> trigger;

    bool operator==(const NotificationRequest&) const = default;

    QJsonObject toJson() const;
    // None for an object that is not a well-formed request.
    static std::optional<NotificationRequest> fromJson(const QJsonObject& json);
};

// A request at the moment it was delivered.
struct PLATFORM_LOCALNOTIFICATIONS_EXPORT DeliveredNotification
{
    QDateTime date;
    NotificationRequest request;

    bool operator==(const DeliveredNotification&) const = default;

    QJsonObject toJson() const;
    static std::optional<DeliveredNotification> fromJson(const QJsonObject& json);
};

// The user's answer to a delivered notification.
struct PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationResponse
{
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    DeliveredNotification notification;
    QString actionIdentifier = defaultActionIdentifier;
};

} // namespace Platform
