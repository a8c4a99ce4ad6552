#pragma once

#include "ObjectStoreExport.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace Platform {

enum class AttributeType { Boolean, Integer64, Double, String, Date, UUID, Binary };

struct AttributeDescription
{
    QString name;
    AttributeType type = AttributeType::String;
    bool optional = true;
    bool indexed = false;
    QVariant defaultValue; // of the attribute's canonical type, or invalid for none
    // Bounds a value must keep, whoever writes it: the characters of a text, the bytes of
    // binary data, the range of an integer.
    std::optional<qint64> maxLength;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;
};

// An entity whose objects stand in ordered lists: each object's place in its list is the
// integer attribute `attribute`, 0 to n-1. Objects of one value of `listedBy` form one list
// (for a date, of one local calendar day); without it the entity is one list. With `zonedBy`
// (a text attribute), a date's day is told in the time zone that attribute names (see
// ZonedDay), so that every installation makes the same lists whatever its own zone. The
// table of an entity whose lists are days keeps each row's day (see OrderedLists::dayColumn).
// With `key` (a text attribute), a move within a list keeps its intent across
// installations: each object's place is told by its key (see PlaceKeys), and `attribute`
// follows it.
struct ListOrder
{
    QString attribute;
    std::optional<QString> listedBy;
    std::optional<QString> key;
    std::optional<QString> zonedBy;
};

class PLATFORM_OBJECTSTORE_EXPORT EntityDescription
{
public:
    EntityDescription(QString name, QList<AttributeDescription> attributes,
                      std::optional<ListOrder> order = std::nullopt);

    QString name() const { return m_name; }
    const QList<AttributeDescription>& attributes() const { return m_attributes; }
    const AttributeDescription* attribute(const QString& name) const;
    // The attribute's place in attributes(), or -1 when the entity has none of that name.
    qsizetype attributeIndex(const QString& name) const;
    // attributeIndex() for an attribute the caller needs: throws ObjectStoreError when the
    // entity does not declare it.
    qsizetype declaredIndex(const QString& name) const;
    const std::optional<ListOrder>& order() const { return m_order; }

private:
    QString m_name;
    QList<AttributeDescription> m_attributes;
    std::optional<ListOrder> m_order;
};

// Stands for the compiled object model: the entities and their attributes, read from a
// JSON resource of this form:
//   {"entities": [{"name": "Item", "attributes": [
//       {"name": "title", "type": "string", "optional": true, "indexed": false, "default": "x"}]}]}
// Types: "bool", "int64", "double", "string", "date" (default: ISO-8601 text), "uuid", "binary"
// (default: base64 text). "optional" defaults to true, "indexed" to false. A text or binary
// attribute may declare "maxLength", an int64 one "minimum" and "maximum". Names are letters,
// digits and underscores and do not start with a digit or "Z_".
// An entity may declare "order": {"attribute": "rank", "listedBy": "due", "zonedBy": "zone"}
// (see ListOrder).
// An optional top-level "sharedIdentity" names a UUID attribute whose value stands for one
// object across the entities that have it (an object moved from one entity to another keeps
// it): cloud merges keep one object per value.
class PLATFORM_OBJECTSTORE_EXPORT ManagedObjectModel
{
public:
    // None when the file is missing, unreadable or not a valid model.
    static std::shared_ptr<const ManagedObjectModel> load(const QString& path);
    static std::shared_ptr<const ManagedObjectModel> fromJson(const QByteArray& json);

    explicit ManagedObjectModel(QList<std::shared_ptr<const EntityDescription>> entities,
                                std::optional<QString> sharedIdentity = std::nullopt);

    const QList<std::shared_ptr<const EntityDescription>>& entities() const { return m_entities; }
    std::shared_ptr<const EntityDescription> entity(const QString& name) const;
    const std::optional<QString>& sharedIdentity() const { return m_sharedIdentity; }

private:
    QList<std::shared_ptr<const EntityDescription>> m_entities;
    std::optional<QString> m_sharedIdentity;
};

} // namespace Platform
