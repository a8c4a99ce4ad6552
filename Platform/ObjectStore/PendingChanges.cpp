/*
 * Keeps unsaved objects together with an index of them by entity, insertion and changed key. For
 * each object an Entry records the state it was indexed under, and track and forget use that
 * record to take the old index entries out before anything new goes in. Empty parts of the index
 * are removed, so the queries can answer from the mere presence of an entity or key.
 */
#include "PendingChanges.h"

#include <algorithm>

namespace Platform {

void PendingChanges::track(const std::shared_ptr<ManagedObject>& object)
{
    const ManagedObjectID& id = object->m_id;
    const auto found = m_entries.constFind(id);
    // The object may have changed since, so the stored entry says what to remove: if its keys went
    // from a and b to b alone, a would otherwise still lead to it.
    if (found != m_entries.cend())
        unindex(id, *found);
    // An object tracked again keeps its place; one that was forgotten gets a new number.
    const quint64 order = found != m_entries.cend() ? found->order : m_nextOrder++;
    if (!object->hasChanges()) {
        m_entries.remove(id);
        m_objects.remove(id);
        return;
    }
    const Entry entry{object->m_changedKeys, object->m_inserted, object->m_deleted, order};
    index(id, entry);
    m_entries.insert(id, entry);
    m_objects.insert(id, object);
}

void PendingChanges::forget(const ManagedObjectID& id)
{
    if (const auto found = m_entries.constFind(id); found != m_entries.cend())
        unindex(id, *found);
    m_entries.remove(id);
    m_objects.remove(id);
}

void PendingChanges::clear()
{
    m_objects.clear();
    m_entries.clear();
    m_entities.clear();
}

QList<std::shared_ptr<ManagedObject>> PendingChanges::inOrder() const
{
    // The hash has no order of its own, so the objects are sorted by their entry's number.
    QList<std::pair<quint64, std::shared_ptr<ManagedObject>>> ordered;
    ordered.reserve(m_objects.size());
    for (auto object = m_objects.cbegin(); object != m_objects.cend(); ++object)
        ordered.append({m_entries.value(object.key()).order, object.value()});
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<std::shared_ptr<ManagedObject>> objects;
    objects.reserve(ordered.size());
    for (auto& [order, object] : ordered)
        objects.append(std::move(object));
    return objects;
}

QList<std::shared_ptr<ManagedObject>> PendingChanges::affecting(const QString& entityName,
                                                                const QSet<QString>& keys) const
{
    const auto found = m_entities.constFind(entityName);
    if (found == m_entities.cend())
        return {};
    // A set, so that an object inserted and also changed under two of the keys is returned once.
    QSet<ManagedObjectID> ids = found->inserted;
    for (const QString& key : keys)
        ids.unite(found->byChangedKey.value(key));
    QList<std::shared_ptr<ManagedObject>> objects;
    objects.reserve(ids.size());
    for (const ManagedObjectID& id : std::as_const(ids))
        objects.append(m_objects.value(id));
    return objects;
}

bool PendingChanges::hasStoredChanges(const QString& entityName) const
{
    const auto found = m_entities.constFind(entityName);
    return found != m_entities.cend() && (found->deletedCount > 0 || !found->byChangedKey.isEmpty());
}

void PendingChanges::index(const ManagedObjectID& id, const Entry& entry)
{
    EntityIndex& entity = m_entities[id.entityName];
    if (entry.inserted)
        entity.inserted.insert(id);
    if (entry.deleted)
        ++entity.deletedCount;
    for (const QString& key : entry.keys)
        entity.byChangedKey[key].insert(id);
}

void PendingChanges::unindex(const ManagedObjectID& id, const Entry& entry)
{
    const auto found = m_entities.find(id.entityName);
    if (found == m_entities.end())
        return;
    EntityIndex& entity = *found;
    entity.inserted.remove(id);
    if (entry.deleted)
        --entity.deletedCount;
    for (const QString& key : entry.keys) {
        const auto keyed = entity.byChangedKey.find(key);
        if (keyed == entity.byChangedKey.end())
            continue;
        keyed->remove(id);
        // An empty set left behind would make hasStoredChanges report changes that are gone.
        if (keyed->isEmpty())
            entity.byChangedKey.erase(keyed);
    }
    // touches asks only whether the entity is present, so it goes with its last object.
    if (entity.inserted.isEmpty() && entity.deletedCount == 0 && entity.byChangedKey.isEmpty())
        m_entities.erase(found);
}

} // namespace Platform
