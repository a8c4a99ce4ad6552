/*
 * Works out when a calendar trigger next fires, and turns requests and delivered notifications
 * into JSON and back. Both halves run off one table of the six calendar fields: the date search
 * takes ranges and defaults from it, the JSON code keys and limits. A malformed identifier, text,
 * badge or trigger field yields no request at all, and a delivered notification is refused along
 * with its request.
 */
#include "NotificationRequest.h"

#include <QJsonValue>
#include <array>
#include <cmath>
#include <vector>

namespace Platform {

namespace {

// One calendar field: its JSON key, its place in DateComponents and its range. nextDate ranks the
// fields by their index in the table, 0 for the year to 5 for the second, so their order matters.
struct Field
{
    const char* name;
    std::optional<int> DateComponents::*member;
    int minimum;
    int maximum;
};

// From the largest calendar unit to the smallest.
constexpr std::array<Field, 6> fields{{
    {"year", &DateComponents::year, 1, 9999},
    {"month", &DateComponents::month, 1, 12},
    {"day", &DateComponents::day, 1, 31},
    {"hour", &DateComponents::hour, 0, 23},
    {"minute", &DateComponents::minute, 0, 59},
    {"second", &DateComponents::second, 0, 59},
}};

// The leap day repeats only every four years, so a search that long finds every date.
constexpr int searchYears = 8;

// Values come in rising order, so the first match within a day is the earliest. For {minute 30}
// the hours are 0 to 23, the minutes just 30 and the seconds just 0.
std::vector<int> candidates(const std::optional<int>& given, const Field& field, bool wildcard)
{
    if (given)
        return {*given};
    if (!wildcard)
        return {field.minimum};
    std::vector<int> all;
    for (int value = field.minimum; value <= field.maximum; ++value)
        all.push_back(value);
    return all;
}

// Absent and null both mean a field left out. The flag is only ever set to false, so one flag
// gathers the verdict over several fields. For the minute, 30 is read, while 60 and 7.5 are
// refused.
std::optional<int> readInteger(const QJsonValue& value, const Field& field, bool* wellFormed)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::floor(number) != number || number < field.minimum || number > field.maximum) {
        *wellFormed = false;
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// An absent key leaves the text as it was and counts as well formed; null does not, being no
// string.
bool readText(const QJsonObject& json, const char* key, QString* text)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    if (!value.isString())
        return false;
    *text = value.toString();
    return true;
}

} // namespace

// Walks day by day from the local date of the given moment and returns the first match strictly
// later: {hour 8} asked at 08:00:00 on 5 March gives 08:00:00 on 6 March.
std::optional<QDateTime> DateComponents::nextDate(const QDateTime& after) const
{
    int smallestGiven = -1;
    for (int i = 0; i < int(fields.size()); ++i) {
        const auto& value = this->*fields[i].member;
        if (!value)
            continue;
        // Components can be filled in without passing through fromJson, so their ranges are
        // checked here too.
        if (*value < fields[i].minimum || *value > fields[i].maximum)
            return std::nullopt;
        smallestGiven = i;
    }
    if (smallestGiven < 0)
        return std::nullopt;
    const auto wildcard = [&](int index) { return index < smallestGiven; };

    const QDateTime from = after.toLocalTime();
    QDate first = from.date();
    if (year) {
        if (*year < first.year())
            return std::nullopt;
        // Starting at 1 January puts the search window in the year asked for, however far ahead it
        // is.
        if (*year > first.year())
            first = QDate(*year, 1, 1);
    }
    const auto hours = candidates(hour, fields[3], wildcard(3));
    const auto minutes = candidates(minute, fields[4], wildcard(4));
    const auto seconds = candidates(second, fields[5], wildcard(5));
    const auto matches = [&](const std::optional<int>& given, int index, int value) {
        return given ? *given == value : (wildcard(index) || value == fields[index].minimum);
    };

    const QDate last = first.addYears(searchYears);
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        if (year && date.year() != *year)
            break;
        if (!matches(month, 1, date.month()) || !matches(day, 2, date.day()))
            continue;
        for (int h : hours) {
            for (int m : minutes) {
                for (int s : seconds) {
                    const QDateTime candidate(date, QTime(h, m, s), Qt::LocalTime);
                    // Drops the times of the first day that have passed, and a time that is not
                    // valid in the local zone on that date.
                    if (candidate.isValid() && candidate > after)
                        return candidate;
                }
            }
        }
    }
    // Reached for a date that does not exist, such as 31 February, or when the given year has no
    // match left.
    return std::nullopt;
}

QJsonObject NotificationRequest::toJson() const
{
    QJsonObject contentJson{
        {QStringLiteral("title"), content.title},
        {QStringLiteral("subtitle"), content.subtitle},
        {QStringLiteral("body"), content.body},
        {QStringLiteral("sound"), content.playsDefaultSound},
        {QStringLiteral("userInfo"), QJsonObject::fromVariantMap(content.userInfo)},
    };
    if (content.badge)
        contentJson.insert(QStringLiteral("badge"), *content.badge);

    QJsonObject json{{QStringLiteral("identifier"), identifier}, {QStringLiteral("content"), contentJson}};
    if (trigger) {
        QJsonObject components;
        for (const Field& field : fields) {
            // Fields left out stay out, since writing their smallest value could change the
            // meaning: {minute 30} is hourly, {hour 0, minute 30} daily.
            if (const auto& value = trigger->dateComponents.*field.member)
                components.insert(QLatin1String(field.name), *value);
        }
        json.insert(
            QStringLiteral("trigger"),
            QJsonObject{{QStringLiteral("repeats"), trigger->repeats}, {QStringLiteral("dateComponents"), components}});
    }
    return json;
}

std::optional<NotificationRequest> NotificationRequest::fromJson(const QJsonObject& json)
{
    NotificationRequest request;
    const QJsonValue identifier = json.value(QStringLiteral("identifier"));
    if (!identifier.isString() || identifier.toString().isEmpty() || !json.value(QStringLiteral("content")).isObject())
        return std::nullopt;
    request.identifier = identifier.toString();

    const QJsonObject content = json.value(QStringLiteral("content")).toObject();
    if (!readText(content, "title", &request.content.title) || !readText(content, "subtitle", &request.content.subtitle)
        || !readText(content, "body", &request.content.body))
        return std::nullopt;
    const QJsonValue badge = content.value(QStringLiteral("badge"));
    if (!badge.isUndefined()) {
        if (!badge.isDouble() || badge.toDouble() < 0 || badge.toDouble() > INT_MAX)
            return std::nullopt;
        request.content.badge = badge.toInt();
    }
    // A sound or userInfo of the wrong type does not refuse the request: it reads as false or as
    // an empty map.
    request.content.playsDefaultSound = content.value(QStringLiteral("sound")).toBool(false);
    request.content.userInfo = content.value(QStringLiteral("userInfo")).toObject().toVariantMap();

    const QJsonValue trigger = json.value(QStringLiteral("trigger"));
    if (trigger.isUndefined())
        return request;
    // Refused rather than read as no trigger, which would have the request delivered at once.
    if (!trigger.isObject())
        return std::nullopt;
    CalendarNotificationTrigger calendarTrigger;
    calendarTrigger.repeats = trigger[QStringLiteral("repeats")].toBool(false);
    const QJsonObject components = trigger[QStringLiteral("dateComponents")].toObject();
    bool wellFormed = true;
    for (const Field& field : fields)
        calendarTrigger.dateComponents.*field.member =
            readInteger(components.value(QLatin1String(field.name)), field, &wellFormed);
    if (!wellFormed)
        return std::nullopt;
    request.trigger = calendarTrigger;
    return request;
}

QJsonObject DeliveredNotification::toJson() const
{
    // Milliseconds are written as text, since a double, the usual form of a JSON number, cannot
    // hold every 64-bit integer.
    return {{QStringLiteral("date"), QString::number(date.toMSecsSinceEpoch())},
            {QStringLiteral("request"), request.toJson()}};
}

std::optional<DeliveredNotification> DeliveredNotification::fromJson(const QJsonObject& json)
{
    bool isNumber = false;
    // A date that is absent or not text reads as an empty string, which clears isNumber, so it is
    // not taken for 1970.
    const qint64 date = json.value(QStringLiteral("date")).toString().toLongLong(&isNumber);
    const auto request = NotificationRequest::fromJson(json.value(QStringLiteral("request")).toObject());
    if (!isNumber || !request)
        return std::nullopt;
    return DeliveredNotification{QDateTime::fromMSecsSinceEpoch(date), *request};
}

} // namespace Platform
