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
};

class PLATFORM_OBJECTSTORE_EXPORT EntityDescription
{
public:
    EntityDescription(QString name, QList<AttributeDescription> attributes);

    QString name() const { return m_name; }
    const QList<AttributeDescription>& attributes() const { return m_attributes; }
    const AttributeDescription* attribute(const QString& name) const;
    // The attribute's place in attributes(), or -1 when the entity has none of that name.
    qsizetype attributeIndex(const QString& name) const;
    // attributeIndex() for an attribute the caller needs: throws ObjectStoreError when the
    // entity does not declare it.
    qsizetype declaredIndex(const QString& name) const;

private:
    QString m_name;
    QList<AttributeDescription> m_attributes;
};

// Stands for the compiled object model: the entities and their attributes, read from a
// JSON resource of this form:
//   {"entities": [{"name": "Item", "attributes": [
//       {"name": "title", "type": "string", "optional": true, "indexed": false, "default": "x"}]}]}
// Types: "bool", "int64", "double", "string", "date" (default: ISO-8601 text), "uuid", "binary"
// (default: base64 text). "optional" defaults to true, "indexed" to false. Names are letters,
// digits and underscores and do not start with a digit or "Z_".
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
