#include "ObjectValues.h"
#include "ObjectStoreError.h"

namespace Platform {

ObjectValues::ObjectValues(std::shared_ptr<const EntityDescription> entity, ManagedObjectID id, QList<QVariant> values,
                           QList<qsizetype> unreadable)
    : m_entity(std::move(entity))
    , m_id(std::move(id))
    , m_values(std::move(values))
    , m_unreadable(std::move(unreadable))
{
}

qsizetype ObjectValues::declaredIndex(const QString& key) const
{
    const qsizetype index = m_entity->attributeIndex(key);
    if (index < 0)
        throw ObjectStoreError(ObjectStoreError::ModelMissing,
                               QStringLiteral("%1 has no attribute \"%2\"").arg(m_entity->name(), key));
    return index;
}

QVariant ObjectValues::value(const QString& key) const
{
    return valueRef(key);
}

const QVariant& ObjectValues::valueRef(const QString& key) const
{
    static const QVariant none;
    const qsizetype index = declaredIndex(key);
    return index < m_values.size() ? m_values.at(index) : none;
}

bool ObjectValues::holdsUnreadableValue(const QString& key) const
{
    return m_unreadable.contains(declaredIndex(key));
}

} // namespace Platform
