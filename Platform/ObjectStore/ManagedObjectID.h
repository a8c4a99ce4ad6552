#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUuid>

namespace Platform {

// The identity of a stored object: its entity and a UUID given at insertion, the same in
// every context and, for a mirrored store, in every container that holds the object.
struct ManagedObjectID
{
    QString entityName;
    QUuid uuid;

    bool isNull() const { return uuid.isNull(); }
    friend bool operator==(const ManagedObjectID&, const ManagedObjectID&) = default;
};

inline size_t qHash(const ManagedObjectID& id, size_t seed = 0)
{
    return qHashMulti(seed, id.entityName, id.uuid);
}

} // namespace Platform
