#include "TodoOptionList.h"
#include "JsonReading.h"

#include <QCache>
#include <QJsonArray>
#include <QJsonDocument>

namespace TodoOptionList {

namespace {

QJsonArray parsedArray(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw CodingError(QStringLiteral("The data is not valid JSON: %1.").arg(error.errorString()).toStdString());
    if (!document.isArray())
        throw CodingError("Expected an array of options.");
    return document.array();
}

} // namespace

QByteArray encode(const QList<TodoOption>& options)
{
    QJsonArray array;
    for (const TodoOption& option : options)
        array.append(option.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<TodoOption> decode(const QByteArray& data)
{
    // Most to-dos have no options; their list needs no parser.
    if (data == "[]")
        return {};
    // A list is read again at every read of its to-do, and parsing it costs more than the
    // rest of the to-do's row. Lists that fail are not kept: they fail again.
    thread_local QCache<QByteArray, QList<TodoOption>> read(256);
    if (const QList<TodoOption>* known = read.object(data))
        return *known;
    QList<TodoOption> options;
    for (const QJsonValue& element : parsedArray(data))
        options.append(TodoOption::fromJson(element));
    read.insert(data, new QList<TodoOption>(options));
    return options;
}

QByteArray replacing(const std::optional<QByteArray>& stored, const TodoOption& option)
{
    const QJsonObject replacement = option.toJson();
    QJsonArray array;
    if (stored) {
        for (const QJsonValue& element : parsedArray(*stored)) {
            if (!element.isObject() || element.toObject().keys() != replacement.keys())
                array.append(element);
        }
    }
    array.append(replacement);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace TodoOptionList
