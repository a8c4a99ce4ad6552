#pragma once

#include "ManagedObjectID.h"
#include "ManagedObjectModel.h"
#include "ObjectStoreExport.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <optional>

namespace Platform {

// One object's identity and attribute values, read-only: what a ManagedObject holds now, or
// what a fetch of values found without making objects. Values are QVariants of the
// attribute's canonical type (see ManagedObject); an invalid QVariant is no value.
class PLATFORM_OBJECTSTORE_EXPORT ObjectValues
{
public:
    // values and unreadable: in the entity's attribute order.
    ObjectValues(std::shared_ptr<const EntityDescription> entity, ManagedObjectID id, QList<QVariant> values = {},
                 QList<qsizetype> unreadable = {});

    const EntityDescription& entity() const { return *m_entity; }
    QString entityName() const { return m_entity->name(); }
    // The object's identity in the store, whatever its attributes hold.
    const ManagedObjectID& objectID() const { return m_id; }

    // Throws ObjectStoreError for an attribute the entity does not declare.
    QVariant value(const QString& key) const;

    template<typename T>
    std::optional<T> typedValue(const QString& key) const
    {
        const QVariant& stored = valueRef(key);
        if (!stored.isValid())
            return std::nullopt;
        return stored.value<T>();
    }

    // The value last read from the store for the attribute did not fit its type (a damaged
    // or foreign file), so it read as no value.
    bool holdsUnreadableValue(const QString& key) const;

protected:
    friend class ManagedObjectContext;

    // value() without the copy, valid while the values stay as they are.
    const QVariant& valueRef(const QString& key) const;

    std::shared_ptr<const EntityDescription> m_entity;
    ManagedObjectID m_id;
    QList<QVariant> m_values;
    QList<qsizetype> m_unreadable; // attribute indexes, as last read from the store
};

} // namespace Platform
