/*
 * Converts watch to-dos to JSON and back, singly or as a list. Encoding builds on toJson. Decoding
 * parses the bytes, checks whether the top level is an object or an array as expected, and reads
 * each record with fromJson, which turns a CodingError into an empty result. A caller gets
 * everything it asked for or nothing.
 */
#include "WatchTodoModel.h"
#include "JsonReading.h"
#include "UuidText.h"

#include "ZorimCoreData.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Both writing and reading use these two names, so changing one changes the format in both
// directions.
const QString todayName = QStringLiteral("today");
const QString somedayName = QStringLiteral("someday");

std::optional<QJsonDocument> parse(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}
} // namespace

QJsonObject WatchTodoModel::toJson() const
{
    return {{QStringLiteral("id"), uuidText(id)},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("type"), type == TodoType::today ? todayName : somedayName},
            {QStringLiteral("todo"), todo}};
}

std::optional<WatchTodoModel> WatchTodoModel::fromJson(const QJsonValue& value)
{
    try {
        const QJsonObject object = JsonReading::object(value, "a watch to-do");
        const QString type = JsonReading::text(JsonReading::member(object, QStringLiteral("type")), "type");
        // Unknown names are refused here, which lets the choice of type below treat whatever is
        // not today as someday.
        if (type != todayName && type != somedayName)
            return std::nullopt;
        const QString todo = JsonReading::text(JsonReading::member(object, QStringLiteral("todo")), "todo");
        // Held to the bound the store keeps for every writer.
        if (todo.size() > ZorimCoreData::todoTextLimit())
            return std::nullopt;
        return WatchTodoModel{
            .id = JsonReading::uuid(JsonReading::member(object, QStringLiteral("id"))),
            .completed = JsonReading::boolean(JsonReading::member(object, QStringLiteral("completed")), "completed"),
            .type = type == todayName ? TodoType::today : TodoType::someday,
            .todo = todo,
        };
    } catch (const CodingError&) {
        return std::nullopt;
    }
}

QByteArray WatchTodoModel::encodeList(const QList<WatchTodoModel>& list)
{
    QJsonArray array;
    for (const WatchTodoModel& record : list)
        array.append(record.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<QList<WatchTodoModel>> WatchTodoModel::decodeList(const QByteArray& data)
{
    const auto document = parse(data);
    // An empty array passes this check and gives an empty list, which is a different answer from
    // the none returned for unreadable data.
    if (!document || !document->isArray())
        return std::nullopt;
    QList<WatchTodoModel> list;
    for (const QJsonValue& element : document->array()) {
        const auto record = fromJson(element);
        // One unreadable record fails the whole list: with three records and a bad second one the
        // result is none, not the other two.
        if (!record)
            return std::nullopt;
        list.append(*record);
    }
    return list;
}

std::optional<WatchTodoModel> WatchTodoModel::decode(const QByteArray& data)
{
    const auto document = parse(data);
    if (!document || !document->isObject())
        return std::nullopt;
    return fromJson(document->object());
}
