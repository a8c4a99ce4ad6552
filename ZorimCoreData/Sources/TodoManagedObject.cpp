/*
 * Gives typed access to the attributes by passing each getter and setter to the managed object's
 * generic value store under the attribute's name. The names are plain strings, so a change in the
 * model must be made in both the getter and the setter here.
 */
#include "TodoManagedObject.h"

namespace {
// An empty optional becomes an invalid QVariant, which stands for "no value" and is distinct from
// an empty string or byte array.
template<typename T>
QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
} // namespace

// An invalid QVariant converts to false, so a missing value cannot be told from an unfinished
// to-do.
bool TodoManagedObject::completed() const
{
    return value(QStringLiteral("completed")).toBool();
}
void TodoManagedObject::setCompleted(bool completed)
{
    setValue(QStringLiteral("completed"), completed);
}

std::optional<QDateTime> TodoManagedObject::date() const
{
    return typedValue<QDateTime>(QStringLiteral("date"));
}
void TodoManagedObject::setDate(const std::optional<QDateTime>& date)
{
    setValue(QStringLiteral("date"), optionalValue(date));
}

std::optional<QUuid> TodoManagedObject::id() const
{
    return typedValue<QUuid>(QStringLiteral("id"));
}
void TodoManagedObject::setId(const std::optional<QUuid>& id)
{
    setValue(QStringLiteral("id"), optionalValue(id));
}

// Likewise a missing index reads as 0, the same as a stored 0.
qint64 TodoManagedObject::index() const
{
    return value(QStringLiteral("index")).toLongLong();
}
void TodoManagedObject::setIndex(qint64 index)
{
    setValue(QStringLiteral("index"), index);
}

std::optional<QByteArray> TodoManagedObject::options() const
{
    return typedValue<QByteArray>(QStringLiteral("options"));
}
void TodoManagedObject::setOptions(const std::optional<QByteArray>& options)
{
    setValue(QStringLiteral("options"), optionalValue(options));
}

bool TodoManagedObject::receiveNotification() const
{
    return value(QStringLiteral("receiveNotification")).toBool();
}
void TodoManagedObject::setReceiveNotification(bool receiveNotification)
{
    setValue(QStringLiteral("receiveNotification"), receiveNotification);
}

std::optional<QString> TodoManagedObject::timeZone() const
{
    return typedValue<QString>(QStringLiteral("timeZone"));
}
void TodoManagedObject::setTimeZone(const std::optional<QString>& timeZone)
{
    setValue(QStringLiteral("timeZone"), optionalValue(timeZone));
}

std::optional<QString> TodoManagedObject::todo() const
{
    return typedValue<QString>(QStringLiteral("todo"));
}
void TodoManagedObject::setTodo(const std::optional<QString>& todo)
{
    setValue(QStringLiteral("todo"), optionalValue(todo));
}
