#pragma once

#include "ZorimCoreDataExport.h"

#include "ManagedObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

// The attributes shared by both to-do entities, typed. Use on the owning context's queue.
class ZORIM_COREDATA_EXPORT TodoManagedObject : public Platform::ManagedObject
{
public:
    using ManagedObject::ManagedObject;

    bool completed() const;
    void setCompleted(bool completed);
    std::optional<QDateTime> date() const;
    void setDate(const std::optional<QDateTime>& date);
    // The to-do's identity; none when the record has no id.
    std::optional<QUuid> id() const;
    void setId(const std::optional<QUuid>& id);
    qint64 index() const;
    void setIndex(qint64 index);
    std::optional<QByteArray> options() const;
    void setOptions(const std::optional<QByteArray>& options);
    bool receiveNotification() const;
    void setReceiveNotification(bool receiveNotification);
    std::optional<QString> timeZone() const;
    void setTimeZone(const std::optional<QString>& timeZone);
    std::optional<QString> todo() const;
    void setTodo(const std::optional<QString>& todo);
};
