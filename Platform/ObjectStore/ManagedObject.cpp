#include "ManagedObject.h"
#include "ObjectStoreError.h"

namespace Platform {

ManagedObject::ManagedObject(std::shared_ptr<const EntityDescription> entity) : m_entity(std::move(entity)) {}
ManagedObject::~ManagedObject() = default;
void ManagedObject::registerSubclass(const QString&, Factory) {}
std::shared_ptr<ManagedObject> ManagedObject::make(std::shared_ptr<const EntityDescription> entity)
{
    return std::make_shared<ManagedObject>(std::move(entity));
}
QVariant ManagedObject::value(const QString& key) const { return m_values.value(key); }
void ManagedObject::setValue(const QString& key, const QVariant& value) { m_values.insert(key, value); }

} // namespace Platform
