/*
 * Makes objects through a process-wide registry of factories and keeps each object's set of
 * changed keys in step with its values. setValue coerces and stores a value, compares it with the
 * committed one, and tells the context when the key enters or leaves that set. The context later
 * reads the values and changed keys to build its save.
 */
#include "ManagedObject.h"
#include "AttributeValues.h"
#include "ManagedObjectContext.h"
#include "ObjectStoreError.h"

#include <QMutex>

namespace Platform {

namespace {

struct SubclassRegistry
{
    // Guards factories, since contexts on different threads make objects at the same time.
    QMutex mutex;
    QHash<QString, ManagedObject::Factory> factories;
};

SubclassRegistry& registry()
{
    static SubclassRegistry instance;
    return instance;
}

} // namespace

ManagedObject::ManagedObject(std::shared_ptr<const EntityDescription> entity)
    : ObjectValues(std::move(entity), {})
{
}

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
        // An entity without a registration yields an empty function, which tests false and leads
        // to the plain ManagedObject below.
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

// The mark is kept by id in the context, whose next save takes it; an object without a context
// ignores the call.
void ManagedObject::markMoved()
{
    if (m_context)
        m_context->m_moved.insert(m_id);
}

void ManagedObject::setValue(const QString& key, const QVariant& value)
{
    const qsizetype index = m_entity->declaredIndex(key);
    const AttributeDescription& attribute = m_entity->attributes().at(index);
    // Coercion comes before the assignment, so a value that is refused leaves the object as it
    // was.
    const auto canonical = AttributeValues::coerce(attribute.type, value);
    if (!canonical)
        throw ObjectStoreError(ObjectStoreError::InvalidValue,
                               QStringLiteral("%1.%2 cannot hold %3").arg(m_entity->name(), key, value.toString()));
    m_values[index] = *canonical;
    // Writing back what the store holds is no change.
    const QVariant committed = m_committed.value(index);
    // With 3 committed, setting 5 adds the key and setting 3 again takes it out. An inserted
    // object has nothing stored to compare with, so whatever is set on it counts as changed.
    const bool changes = m_inserted || committed.isValid() != canonical->isValid()
        || AttributeValues::compare(attribute.type, committed, *canonical) != 0;
    const bool changed = m_changedKeys.contains(key);
    if (changes == changed)
        return; // the context's record of the object is by its changed keys, which stay
    if (changes)
        m_changedKeys.insert(key);
    else
        m_changedKeys.remove(key);
    if (m_context)
        m_context->objectDidChange(this);
}

} // namespace Platform
