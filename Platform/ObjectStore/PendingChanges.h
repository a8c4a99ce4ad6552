#pragma once

#include "ManagedObject.h"
#include "ManagedObjectID.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace Platform {

// A context's unsaved objects, indexed so that a fetch looks only at those whose current
// values could place them differently from their stored rows: the inserted ones and the
// ones with a changed key the fetch tests or sorts by. Keeps a batch of many changes with a
// fetch per change linear. Confined to the context's queue like the context.
class PendingChanges
{
public:
    using Objects = QHash<ManagedObjectID, std::shared_ptr<ManagedObject>>;

    // After any change of the object's state: indexes it as it is now, or forgets it when
    // it has no changes left.
    void track(const std::shared_ptr<ManagedObject>& object);
    void forget(const ManagedObjectID& id);
    void clear();

    bool isEmpty() const { return m_objects.isEmpty(); }
    const Objects& objects() const { return m_objects; }
    // In the order they first changed: a save of many inserts then writes them as they were
    // made, and rows made together lie together in the store's file.
    QList<std::shared_ptr<ManagedObject>> inOrder() const;

    // The entity's inserted objects and those with a changed key among keys.
    QList<std::shared_ptr<ManagedObject>> affecting(const QString& entityName, const QSet<QString>& keys) const;
    // Whether any object of the entity has unsaved changes.
    bool touches(const QString& entityName) const { return m_entities.contains(entityName); }
    // Whether a fetch of the entity must look at every stored row it returns: some of them
    // may be deleted or changed in the context.
    bool hasStoredChanges(const QString& entityName) const;

private:
    struct Entry
    {
        QSet<QString> keys;
        bool inserted = false;
        bool deleted = false;
        quint64 order = 0;
    };
    struct EntityIndex
    {
        QSet<ManagedObjectID> inserted;
        QHash<QString, QSet<ManagedObjectID>> byChangedKey;
        qsizetype deletedCount = 0;
    };

    void unindex(const ManagedObjectID& id, const Entry& entry);
    void index(const ManagedObjectID& id, const Entry& entry);

    Objects m_objects;
    QHash<ManagedObjectID, Entry> m_entries;
    QHash<QString, EntityIndex> m_entities;
    quint64 m_nextOrder = 0;
};

} // namespace Platform
