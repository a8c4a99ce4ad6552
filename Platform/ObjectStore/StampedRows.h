#pragma once

#include "HybridClock.h"
#include "ManagedObjectModel.h"
#include "SavedChanges.h"

#include <QHash>
#include <QUuid>
#include <QVariant>
#include <optional>

namespace Platform {

class SqliteDatabase;

// The rows of a mirrored store with the stamps that order changes between installations:
// the stamp of the insert that made a row (its Z_STAMP and Z_ORIGIN), one for each attribute
// written since (Z_FIELD_STAMP; an attribute without one carries the row's), and a tombstone
// for a deleted row (Z_TOMBSTONE). Changes merge attribute by attribute, the later stamp
// winning each; a delete wins over the writes it did not see the row made after, and an
// update never brings a deleted row back. An update that comes before the insert of its
// object (from another installation's log) waits in Z_MIRROR_EARLY for it. Every call runs
// inside the caller's transaction.
namespace StampedRows {

// A new row, or the values written over a row already there; returns the row's version.
qint64 insert(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp);
// Writes the values with their stamp; returns the row's new version.
qint64 update(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp);
// Removes the row; with keepTombstone, remembers the delete for merges to come.
void remove(SqliteDatabase& db, const QString& entityName, const QUuid& id, const Stamp& stamp, bool keepTombstone);

// Takes what of another installation's change wins over what the store holds: false when
// nothing does. The change is left saying what was done: an update's values are those
// taken, an insert over a row already there becomes an update, and the version is set.
// Of the objects that carry one value of the model's shared identity, the one inserted last
// (the newest move) stays; the others are removed, and added to displaced as deletes.
bool merge(SqliteDatabase& db, const ManagedObjectModel& model, const EntityDescription& entity, ObjectChange& change,
           const Stamp& stamp, QList<ObjectChange>* displaced);

// Every row, field and tombstone stamp of the earlier wall-time form to the hybrid form.
void convertWallTimeStamps(SqliteDatabase& db, const ManagedObjectModel& model);
// The newest stamp held.
qint64 newest(SqliteDatabase& db, const ManagedObjectModel& model);

} // namespace StampedRows
} // namespace Platform
