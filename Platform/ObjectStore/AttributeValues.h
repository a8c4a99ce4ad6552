#pragma once

#include "ManagedObjectModel.h"
#include "ObjectStoreExport.h"
#include "Sqlite.h"

#include <QJsonValue>
#include <QVariant>
#include <compare>
#include <optional>

namespace Platform {

// One meaning of attribute values for every layer: the canonical in-memory form (bool,
// qint64, double, QString, QDateTime in UTC, QUuid, QByteArray; invalid for no value), the
// SQLite storage form, the JSON form of the cloud change logs, and their order.
namespace AttributeValues {

// The canonical value, or none when the value cannot take the type.
std::optional<QVariant> coerce(AttributeType type, const QVariant& value);

QVariant toStorage(AttributeType type, const QVariant& canonical);
// The value a row holds in that column; no value also when it does not fit the type (a
// damaged or foreign file).
QVariant fromStorage(AttributeType type, const SqliteStatement& row, int column);
// What fromStorage gives, as T, without building the QVariant when T is the attribute's
// canonical type and the column holds that type's usual storage class. Defined for bool,
// qint64, QString, QDateTime, QUuid and QByteArray.
template<typename T>
std::optional<T> typedFromStorage(AttributeType type, const SqliteStatement& row, int column);

QJsonValue toJson(AttributeType type, const QVariant& canonical);
std::optional<QVariant> fromJson(AttributeType type, const QJsonValue& json);

// Whether a canonical value (no value included) keeps the attribute's bounds.
bool withinBounds(const AttributeDescription& attribute, const QVariant& canonical);

// Canonical values of one type; no value orders first.
std::weak_ordering compare(AttributeType type, const QVariant& left, const QVariant& right);

// The text a UUID is stored and sent as: 36 characters, upper-case hexadecimal in groups of
// 8-4-4-4-12.
PLATFORM_OBJECTSTORE_EXPORT QString uuidText(const QUuid& uuid);

} // namespace AttributeValues
} // namespace Platform
