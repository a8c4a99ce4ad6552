#include "TodoOptionList.h"
#include "JsonReading.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace TodoOptionList {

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
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        throw CodingError(QStringLiteral("The data is not valid JSON: %1.").arg(error.errorString()).toStdString());
    if (!document.isArray())
        throw CodingError("Expected an array of options.");
    QList<TodoOption> options;
    for (const QJsonValue& element : document.array())
        options.append(TodoOption::fromJson(element));
    return options;
}

} // namespace TodoOptionList
