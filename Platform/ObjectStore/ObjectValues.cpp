/*
 * Looks attribute values up by name: the entity turns the name into an index, which addresses the
 * value list or is sought among the unreadable ones.
 */
#include "ObjectValues.h"

namespace Platform {

ObjectValues::ObjectValues(std::shared_ptr<const EntityDescription> entity, ManagedObjectID id, QList<QVariant> values,
                           QList<qsizetype> unreadable)
    : m_entity(std::move(entity))
    , m_id(std::move(id))
    , m_values(std::move(values))
    , m_unreadable(std::move(unreadable))
{
}

QVariant ObjectValues::value(const QString& key) const
{
    return valueRef(key);
}

const QVariant& ObjectValues::valueRef(const QString& key) const
{
    static const QVariant none;
    const qsizetype index = m_entity->declaredIndex(key);
    // A list shorter than the entity's attributes, such as the default empty one, reads as no
    // value.
    return index < m_values.size() ? m_values.at(index) : none;
}

bool ObjectValues::holdsUnreadableValue(const QString& key) const
{
    return m_unreadable.contains(m_entity->declaredIndex(key));
}

} // namespace Platform
