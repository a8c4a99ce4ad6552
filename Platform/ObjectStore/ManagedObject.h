#pragma once

#include "ManagedObjectModel.h"
#include "ObjectStoreExport.h"
#include "ObjectValues.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class ManagedObjectContext;

// An object of one entity that belongs to one context; read and write it only on that
// context's queue. Values are QVariants of the attribute's canonical type: bool, qint64,
// double, QString, QDateTime (UTC), QUuid, QByteArray; an invalid QVariant is no value.
//
// A framework gives an entity its own class by deriving from ManagedObject (inheriting the
// constructor) and registering it; every object of that entity is then made as that class:
//   class Item : public Platform::ManagedObject { using ManagedObject::ManagedObject; ... };
//   Platform::ManagedObject::registerSubclass<Item>("Item");
class PLATFORM_OBJECTSTORE_EXPORT ManagedObject : public ObjectValues
{
public:
    using Factory = std::function<std::shared_ptr<ManagedObject>(std::shared_ptr<const EntityDescription>)>;

    explicit ManagedObject(std::shared_ptr<const EntityDescription> entity);
    virtual ~ManagedObject();
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    static void registerSubclass(const QString& entityName, Factory factory);
    template<typename T>
    static void registerSubclass(const QString& entityName)
    {
        registerSubclass(entityName, [](std::shared_ptr<const EntityDescription> entity) {
            return std::make_shared<T>(std::move(entity));
        });
    }
    // Makes objects of the entity through its registered class (ManagedObject when none).
    static Factory factory(const QString& entityName);
    static std::shared_ptr<ManagedObject> make(std::shared_ptr<const EntityDescription> entity);

    // Throws ObjectStoreError for an attribute the entity does not declare, or a value that
    // cannot take the attribute's type.
    void setValue(const QString& key, const QVariant& value);

    bool hasChanges() const { return m_inserted || m_deleted || !m_changedKeys.isEmpty(); }
    // Tells the context's next save that this object is the one a move put in a new place of
    // its list, while the others whose places change were only shifted by it. Of two objects
    // that trade places either could have moved; the save gives the moved one its new place
    // (see PlaceKeys), so that a move of a shifted one made meanwhile elsewhere stays.
    void markMoved();

private:
    friend class ManagedObjectContext;
    friend class PendingChanges;

    // No value for a key the entity does not declare.
    QVariant currentValue(const QString& key) const { return m_values.value(m_entity->attributeIndex(key)); }

    ManagedObjectContext* m_context = nullptr; // null once the context is gone
    // The current values are the inherited ones, in the entity's attribute order.
    QList<QVariant> m_committed; // values as last read from or saved to the store; empty while never stored
    QSet<QString> m_changedKeys;
    qint64 m_version = 0; // the stored row's version when last read
    qint64 m_rowId = 0;   // where the stored row stood when last read
    bool m_inserted = false;
    bool m_deleted = false;
};

} // namespace Platform
