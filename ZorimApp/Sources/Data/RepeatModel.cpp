/*
 * Converts repeat rules to and from JSON and lists the weekdays they cover. A type is written as
 * an object with one key naming its kind, and only the custom kind puts a payload under that key.
 * Reading goes through JsonReading, so one bad value makes the whole rule fail with a CodingError
 * instead of giving a partial rule.
 */
#include "RepeatModel.h"
#include "JsonReading.h"
#include "ReferenceDate.h"
#include "UuidText.h"

#include <QJsonArray>

namespace {
const QString noneKey = QStringLiteral("none");
const QString everydayKey = QStringLiteral("everyday");
const QString customKey = QStringLiteral("custom");
const QString payloadKey = QStringLiteral("_0");

std::optional<QDateTime> optionalDate(const QJsonObject& object, const QString& key)
{
    // A missing key and an explicit null both mean no date; any other value must be a valid number
    // of seconds, so 86400 gives 2001-01-02 00:00 UTC and a text throws.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return JsonReading::date(value);
}
} // namespace

QJsonObject RepeatModel::RepeatType::toJson() const
{
    switch (m_kind) {
    case Kind::none:
        return {{noneKey, QJsonObject()}};
    case Kind::everyday:
        return {{everydayKey, QJsonObject()}};
    case Kind::custom: {
        QJsonArray weekDays;
        // The days are written in list order, duplicates included. An empty list gives {"custom":
        // {"_0": []}}, which reads back as custom without days, not as none.
        for (WeekDay weekDay : m_weekDays)
            weekDays.append(::toJson(weekDay));
        return {{customKey, QJsonObject{{payloadKey, weekDays}}}};
    }
    }
    // The switch returns for each Kind. A kind added without a case here would run into undefined
    // behaviour, so extend this switch, fromJson and asWeekdays together.
    Q_UNREACHABLE();
}

RepeatModel::RepeatType RepeatModel::RepeatType::fromJson(const QJsonValue& value)
{
    const QJsonObject object = JsonReading::object(value, "a repeat type");
    const QString key = JsonReading::caseKey(object, {noneKey, everydayKey, customKey});
    // The value under the key must be an object even for the kinds without a payload: {"none": {}}
    // is read, {"none": true} throws.
    const QJsonObject caseObject = JsonReading::object(object.value(key), "a repeat type's case");
    if (key == noneKey)
        return none();
    if (key == everydayKey)
        return everyday();
    // caseKey let through one of three names and two have returned, so this is the custom kind,
    // whose payload key is required.
    const QJsonValue list = JsonReading::member(caseObject, payloadKey);
    if (!list.isArray())
        throw CodingError("Expected an array of weekdays.");
    QList<WeekDay> weekDays;
    for (const QJsonValue& element : list.toArray()) {
        const auto weekDay = weekDayFromJson(element);
        // One unreadable weekday rejects the whole list; skipping it would silently change the
        // days the rule repeats on.
        if (!weekDay)
            throw CodingError("Cannot initialize WeekDay from invalid value.");
        weekDays.append(*weekDay);
    }
    return custom(std::move(weekDays));
}

RepeatModel::RepeatModel(const QUuid& id, RepeatType type, std::optional<QDateTime> startDate,
                         std::optional<QDateTime> endDate)
    : id(id)
    , type(std::move(type))
    , startDate(std::move(startDate))
    , endDate(std::move(endDate))
{
}

QList<WeekDay> RepeatModel::asWeekdays() const
{
    switch (type.kind()) {
    case RepeatType::Kind::none:
        return {};
    case RepeatType::Kind::everyday:
        return allWeekDays();
    case RepeatType::Kind::custom:
        return type.customWeekDays();
    }
    Q_UNREACHABLE();
}

QJsonObject RepeatModel::toJson() const
{
    QJsonObject object{{QStringLiteral("id"), uuidText(id)}, {QStringLiteral("type"), type.toJson()}};
    // Dates are stored as seconds since the reference date, the form optionalDate reads back; the
    // key is left out when there is no date.
    if (startDate)
        object.insert(QStringLiteral("startDate"), secondsSinceReferenceDate(*startDate));
    if (endDate)
        object.insert(QStringLiteral("endDate"), secondsSinceReferenceDate(*endDate));
    return object;
}

RepeatModel RepeatModel::fromJson(const QJsonValue& value)
{
    const QJsonObject object = JsonReading::object(value, "a repeat rule");
    // The id and the type are required, so member throws when either key is missing, unlike the
    // two dates below.
    const QUuid id = JsonReading::uuid(JsonReading::member(object, QStringLiteral("id")));
    RepeatType type = RepeatType::fromJson(JsonReading::member(object, QStringLiteral("type")));
    return RepeatModel(id, std::move(type), optionalDate(object, QStringLiteral("startDate")),
                       optionalDate(object, QStringLiteral("endDate")));
}
