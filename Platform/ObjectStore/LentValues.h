#pragma once

#include "ManagedObjectID.h"
#include "ManagedObjectModel.h"
#include "ObjectStoreExport.h"

#include <QVariant>
#include <optional>

namespace Platform {

class ObjectValues;
class SqliteStatement;

// One object's values as a streamed read lends them, read-only and only for the call that
// lends them: read from the store's row as it is stepped through, each value when asked for
// and without a QVariant in between, or the values of an object made first. Reads as
// ObjectValues does.
class PLATFORM_OBJECTSTORE_EXPORT LentValues
{
public:
    explicit LentValues(const ObjectValues& values);
    // row: the object's UUID, its version, then the entity's attributes in order.
    LentValues(const EntityDescription& entity, const SqliteStatement& row);

    const EntityDescription& entity() const { return *m_entity; }
    QString entityName() const { return m_entity->name(); }
    ManagedObjectID objectID() const;

    // Throws ObjectStoreError for an attribute the entity does not declare.
    QVariant value(const QString& key) const;
    // Defined for the attributes' canonical types: bool, qint64, QString, QDateTime, QUuid
    // and QByteArray.
    template<typename T>
    std::optional<T> typedValue(const QString& key) const;
    bool holdsUnreadableValue(const QString& key) const;

private:
    const EntityDescription* m_entity;
    const ObjectValues* m_values = nullptr;
    const SqliteStatement* m_row = nullptr;
};

} // namespace Platform
