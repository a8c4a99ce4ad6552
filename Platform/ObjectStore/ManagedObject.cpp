#include "ManagedObject.h"
#include "AttributeValues.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"

#include <QMutex>

namespace Platform {

namespace {

struct SubclassRegistry
{
    QMutex mutex;
    QHash<QString, ManagedObject::Factory> factories;
};

SubclassRegistry& registry()
{
    static SubclassRegistry instance;
    return instance;
}

} // namespace

ManagedObject::ManagedObject(std::shared_ptr<const EntityDescription> entity) : m_entity(std::move(entity)) {}

ManagedObject::~ManagedObject() = default;

void ManagedObject::registerSubclass(const QString& entityName, Factory factory)
{
    QMutexLocker locker(&registry().mutex);
    registry().factories.insert(entityName, std::move(factory));
}

std::shared_ptr<ManagedObject> ManagedObject::make(std::shared_ptr<const EntityDescription> entity)
{
    Factory factory;
    {
        QMutexLocker locker(&registry().mutex);
        factory = registry().factories.value(entity->name());
    }
    return factory ? factory(std::move(entity)) : std::make_shared<ManagedObject>(std::move(entity));
}

static const AttributeDescription& declared(const EntityDescription& entity, const QString& key)
{
    const AttributeDescription* attribute = entity.attribute(key);
    if (!attribute)
        throw ObjectStoreError(ObjectStoreError::ModelMissing,
                               QStringLiteral("%1 has no attribute \"%2\"").arg(entity.name(), key));
    return *attribute;
}

QVariant ManagedObject::value(const QString& key) const
{
    declared(*m_entity, key);
    return m_values.value(key);
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    const AttributeDescription& attribute = declared(*m_entity, key);
    const auto canonical = AttributeValues::coerce(attribute.type, value);
    if (!canonical)
        throw ObjectStoreError(ObjectStoreError::InvalidValue,
                               QStringLiteral("%1.%2 cannot hold %3").arg(m_entity->name(), key, value.toString()));
    m_values.insert(key, *canonical);
    // Writing back what the store holds is no change.
    const QVariant committed = m_committed.value(key);
    if (!m_inserted && committed.isValid() == canonical->isValid()
        && AttributeValues::compare(attribute.type, committed, *canonical) == 0)
        m_changedKeys.remove(key);
    else
        m_changedKeys.insert(key);
    if (m_context)
        m_context->objectDidChange(this);
}

} // namespace Platform
