#pragma once

#include "HybridClock.h"
#include "ManagedObjectModel.h"
#include "OrderedLists.h"
#include "SavedChanges.h"

#include <QHash>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <optional>

namespace Platform {

class SqliteDatabase;

// The rows of a mirrored store with the stamps that order changes between installations:
// the stamp of the insert that made a row (its Z_STAMP and Z_ORIGIN), one for each attribute
// written since or carried over by a move (in the row's Z_FIELDS; an attribute without one
// carries the row's), and a tombstone for a deleted row with the shared identity it had (Z_TOMBSTONE).
// Changes merge attribute by attribute, the later stamp winning each; a delete wins over the
// writes it did not see the row made after, and over the moves of its object made before it;
// an update never brings a deleted row back.
// Edits of an object that a move put elsewhere follow it there. An update that comes before
// the insert of its object (from another installation's log) waits in Z_MIRROR_EARLY for it.
// Every call runs inside the caller's transaction.
namespace StampedRows {

// The SQL that reads and writes the rows of each entity of a store's model, made once for the
// store rather than for every change merged.
class Tables
{
public:
    explicit Tables(const ManagedObjectModel& model);
    const ManagedObjectModel& model() const { return m_model; }

    struct Entity
    {
        QString made;     // the row's stamp and version
        QString stored;   // what a local save reads of a row before writing over it (see HeldRow)
        QString storedAt; // the same, by the row's number and its id
        QString held;     // the same and the object's tombstone, one row each (0 and 1 first), and the
                          // row's values of the entity's listedBy and zonedBy attributes last
        QString insert;   // a new row with its field stamps and every attribute
        QString values;   // every attribute of a row
        QString remove;
    };
    const Entity& of(const QString& entityName) const { return *m_entities.constFind(entityName); }
    // The rows of every entity that carry a value of the shared identity, each with the
    // entity's place in the model first; empty when no entity has that attribute.
    const QString& holders() const { return m_holders; }

private:
    const ManagedObjectModel& m_model;
    QHash<QString, Entity> m_entities;
    QString m_holders;
};

// A new row, or the values written over a row already there; returns the row's version.
// carried: the attributes a move copied unchanged, with the stamps they had where they were.
qint64 insert(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const QHash<QString, Stamp>& carried = {});
// What a save of this installation reads of a row before writing over it, in one query.
struct HeldRow
{
    qint64 rowId = 0;
    qint64 version = 0;
    QString origin;               // of the row's insert
    QString fieldStamps;          // as stored, decoded only by a write
    OrderedLists::Listing listed; // what tells the row's list
};
// None when there is no such row.
std::optional<HeldRow> heldRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                               const QUuid& id);
// The same, tried first at the row's number where it was last read: a row of a large table
// is found without the index of the ids. The number is checked against the id.
std::optional<HeldRow> heldRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                               const QUuid& id, qint64 lastRowId);
// Writes the values with their stamp; returns the row's new version. carried: the attributes
// written as they were, which keep the stamps they had.
qint64 update(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const QSet<QString>& carried = {});
// The same onto the row as the caller has just read it.
qint64 update(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const HeldRow& row,
              const QSet<QString>& carried = {});
// The stored value of one attribute of a row, with its stamp; none when there is no such row.
std::optional<std::pair<QVariant, Stamp>> storedField(SqliteDatabase& db, const EntityDescription& entity,
                                                      const AttributeDescription& attribute, const QUuid& id);
// Removes the row; with keepTombstone, remembers the delete for merges to come.
void remove(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
            const Stamp& stamp, bool keepTombstone);

// For an insert that moves an object (one of the deleted objects carries its shared
// identity): the stamps of the attributes it copies unchanged.
QHash<QString, Stamp> movedStamps(SqliteDatabase& db, const Tables& tables, const ObjectChange& insert,
                                  const QSet<ManagedObjectID>& deleted);

// For an insert of this installation, made after its row is written: the other objects that
// carry its value of the model's shared identity and that the save does not delete (moved
// elsewhere, and imported while the save was made) are moved into it as merge does; returns
// their deletes. The insert is left with the row's values and version.
QList<ObjectChange> takeOver(SqliteDatabase& db, const Tables& tables, ObjectChange& insert, const Stamp& stamp,
                             const QSet<ManagedObjectID>& deleted);

// Where a move put the object since, when the store holds no row of it: the newest object that
// carries the shared identity its tombstone keeps; none where there is no such object.
std::optional<ManagedObjectID> movedTo(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                                       const QUuid& id);

// Takes what of another installation's change wins over what the store holds: false when
// nothing does. carried: attributes stamped apart from the change (see insert). The change
// is left saying what was done: an update's values are those taken, an insert over a row
// already there becomes an update, a change of an object moved since becomes an update of
// where it is now, and the version is set. Of the objects that carry one value of the
// model's shared identity, the one inserted last (the newest move) stays with the newer
// values of the others; the others are removed, and added to displaced as deletes. A delete
// of one of them later than that insert leaves none: of a move and a delete, the later wins.
// listed: what told the object's list before the merge and tells it after it (none without a
// row; null for an entity listed by nothing), told from what the merge reads and writes anyway.
// kept: the row's list value stayed against a newer one, its newer key deciding the list; the
// other side cannot tell that value, so the store says it again (see SqliteStore::restateList).
struct Listed
{
    std::optional<OrderedLists::Listing> before;
    std::optional<OrderedLists::Listing> after;
    bool kept = false;
};
bool merge(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, ObjectChange& change,
           const Stamp& stamp, const QHash<QString, Stamp>& carried, QList<ObjectChange>* displaced,
           Listed* listed = nullptr);

// A change with the stamps it carries: what a store's state is made of.
struct StampedChange
{
    ObjectChange change;
    Stamp stamp;
    QHash<QString, Stamp> fields; // the attributes' own stamps, earlier or later than stamp
};
// What the store holds, as the changes that make it: an insert of each row with the stamp
// that made it and its attributes' own stamps, and a delete of each tombstone stamped from
// keptFrom on. A row's insert also holds the values kept of attributes the model does not know
// (see KeptValues), each a QJsonValue with its own stamp. Read a piece at a time, so that the store's lock can be let
// go between pieces: a write in between shows in the pieces after it, or, where it touched what was read already, not
// at all.
class StateReader
{
public:
    StateReader(const ManagedObjectModel& model, qint64 keptFrom);
    // Gives up to count changes more to each; false once every one was given.
    bool readPiece(SqliteDatabase& db, qsizetype count, const std::function<void(StampedChange&&)>& each);

private:
    const ManagedObjectModel& m_model;
    const qint64 m_keptFrom;
    // The entity whose rows are read; past the last one, the tombstones.
    qsizetype m_entity = 0;
    // Where the piece before ended: the last row's id, or the last tombstone's entity and id.
    QString m_afterEntity;
    QString m_afterId;
    // Whether any object of the entity m_entityWithKept has values kept.
    qsizetype m_entityWithKept = -1;
    bool m_entityHasKept = false;
};

// A row's field stamps as its Z_FIELDS holds them (see docs/sync.md); null when there are none.
QVariant encodeFieldStamps(const QHash<QString, Stamp>& stamps, const QString& rowOrigin);
QHash<QString, Stamp> decodeFieldStamps(const QString& text, const QString& rowOrigin);
// Of a store made when field stamps had a table of their own: moves them into their rows and
// drops the table.
void moveFieldStampsIntoRows(SqliteDatabase& db, const ManagedObjectModel& model);

// Every row, field and tombstone stamp of the earlier wall-time form to the hybrid form.
void convertWallTimeStamps(SqliteDatabase& db, const ManagedObjectModel& model);
// The newest stamp held.
qint64 newest(SqliteDatabase& db, const ManagedObjectModel& model);

} // namespace StampedRows
} // namespace Platform
