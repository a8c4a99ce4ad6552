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

ManagedObject::Factory ManagedObject::factory(const QString& entityName)
{
    {
        QMutexLocker locker(&registry().mutex);
        if (Factory registered = registry().factories.value(entityName))
            return registered;
    }
    return [](std::shared_ptr<const EntityDescription> entity) {
        return std::make_shared<ManagedObject>(std::move(entity));
    };
}

std::shared_ptr<ManagedObject> ManagedObject::make(std::shared_ptr<const EntityDescription> entity)
{
    return factory(entity->name())(entity);
}

static qsizetype declared(const EntityDescription& entity, const QString& key)
{
    const qsizetype index = entity.attributeIndex(key);
    if (index < 0)
        throw ObjectStoreError(ObjectStoreError::ModelMissing,
                               QStringLiteral("%1 has no attribute \"%2\"").arg(entity.name(), key));
    return index;
}

QVariant ManagedObject::value(const QString& key) const
{
    return m_values.value(declared(*m_entity, key));
}

bool ManagedObject::holdsUnreadableValue(const QString& key) const
{
    return m_unreadable.contains(declared(*m_entity, key));
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    const qsizetype index = declared(*m_entity, key);
    const AttributeDescription& attribute = m_entity->attributes().at(index);
    const auto canonical = AttributeValues::coerce(attribute.type, value);
    if (!canonical)
        throw ObjectStoreError(ObjectStoreError::InvalidValue,
                               QStringLiteral("%1.%2 cannot hold %3").arg(m_entity->name(), key, value.toString()));
    m_values[index] = *canonical;
    // Writing back what the store holds is no change.
    const QVariant committed = m_committed.value(index);
    if (!m_inserted && committed.isValid() == canonical->isValid()
        && AttributeValues::compare(attribute.type, committed, *canonical) == 0)
        m_changedKeys.remove(key);
    else
        m_changedKeys.insert(key);
    if (m_context)
        m_context->objectDidChange(this);
}

} // namespace Platform
