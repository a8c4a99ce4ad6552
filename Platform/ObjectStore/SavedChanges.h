#pragma once

#include "ManagedObjectID.h"
#include "PersistentHistory.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QVariant>

namespace Platform {

// One object's change as written to the store, in the form contexts merge.
struct ObjectChange
{
    ManagedObjectID id;
    PersistentHistoryChangeType type = PersistentHistoryChangeType::Insert;
    QHash<QString, QVariant> values; // insert: every attribute; update: the attributes written
    qint64 version = 0;              // the row's version after the change
    // The object's value of the model's shared identity, as a saving context knows it also for
    // an update or a deletion that does not write it; no value when the change does not tell.
    QVariant identity;
    // Whether the object is the one a move put in its new place in its list, not one the move
    // shifted (see ManagedObject::markMoved); told by a saving context only.
    bool moved = false;
};

struct SavedChanges
{
    QList<ObjectChange> changes;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::SavedChanges)
