#pragma once

#include "ZorimAppExport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A to-do as it crosses the link to the watch (ZorimWatchConnection::TodoModel):
// a list's order is carried by the order of its elements alone.
struct ZORIM_APP_EXPORT WatchTodoModel
{
    enum class TodoType { today, someday };

    QUuid id;
    bool completed = false;
    TodoType type = TodoType::today;
    QString todo;

    bool operator==(const WatchTodoModel&) const = default;

    // {"id", "completed", "type", "todo"}, the id in upper case.
    QJsonObject toJson() const;
    // None when a key is missing or of the wrong type, the type is no list name or the text
    // is longer than ZorimCoreData::todoTextLimit(); further keys are ignored.
    static std::optional<WatchTodoModel> fromJson(const QJsonValue& value);

    // Compact JSON bytes of a list and of one record, as the messages carry them.
    static QByteArray encodeList(const QList<WatchTodoModel>& list);
    static std::optional<QList<WatchTodoModel>> decodeList(const QByteArray& data);
    static std::optional<WatchTodoModel> decode(const QByteArray& data);
};
