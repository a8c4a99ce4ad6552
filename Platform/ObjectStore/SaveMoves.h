#pragma once

#include "HybridClock.h"
#include "LocalDays.h"
#include "ManagedObjectModel.h"
#include "OrderedLists.h"
#include "SavedChanges.h"
#include "StampedRows.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <map>

namespace Platform {

class SqliteDatabase;

// The keys of the objects a save moves within the lists of entities whose places are told by
// keys (see PlaceKeys), found before the save writes anything: the lists it touches as stored,
// taken as its changes leave them, in the order of their places. In a list the save tells its
// moves in (an object marked as moved, one that comes into it or leaves it, or a delete), the
// objects that come into it or that it marks as moved are given keys, each right after the
// object the save puts before it, and no other object's key changes, whatever the places the
// save reads or writes say of them. In another list, the objects whose place among the others
// changed are found and given keys between their new neighbours'. A key is written with its
// list, which it is a place in.
class SaveMoves
{
public:
    SaveMoves(SqliteDatabase& db, const StampedRows::Tables& tables, LocalDays& days, const Stamp& stamp);

    // Each change of the save, in its order, before settle.
    void add(const ObjectChange& change);
    void settle();

    // What the object's change writes besides its own values (its new key); empty for most.
    // Of an object an import moved to another since it was read, those of where it is now,
    // which its change goes to.
    QHash<QString, QVariant> valuesOf(const ManagedObjectID& id) const
    {
        return m_values.value(m_movedTo.value(id, id));
    }
    // Of those values, the ones written as they stand, with the stamps they keep.
    QHash<QString, Stamp> carriedOf(const ManagedObjectID& id) const
    {
        return m_carried.value(m_movedTo.value(id, id));
    }
    // The objects given a key that the save writes nothing of (where their neighbours' places
    // changed around them), with what each writes.
    QHash<ManagedObjectID, QHash<QString, QVariant>> unwritten() const;
    // Adds the lists the save touches, which are numbered anew once it is written.
    void addListsTo(OrderedLists::ListSet& lists) const;

private:
    using ListId = std::pair<QString, OrderedLists::ListKey>; // entity name and list
    struct List
    {
        const EntityDescription* entity = nullptr;
        QVariant list;
        QList<OrderedLists::Member> after; // as the save leaves it; a member taken out keeps an empty id
        QHash<QString, qsizetype> at;      // where each member stands in after
        bool told = false;                 // whether the save tells its moves in the list
    };
    // Reads the list as stored, once; each member is known to be there from then on.
    void read(const EntityDescription& entity, const QVariant& list);
    ListId idOf(const EntityDescription& entity, const QVariant& list) const;

    SqliteDatabase& m_db;
    const StampedRows::Tables& m_tables;
    const ManagedObjectModel& m_model;
    LocalDays& m_days;
    const Stamp m_stamp;
    std::map<ListId, List> m_lists;
    QHash<ManagedObjectID, ListId> m_where;
    QSet<ManagedObjectID> m_changed; // whose place the save writes
    QSet<ManagedObjectID> m_listed;  // whose list the save writes
    QSet<QString> m_deleted;         // ids as stored
    QHash<ManagedObjectID, QHash<QString, QVariant>> m_values;
    QHash<ManagedObjectID, QHash<QString, Stamp>> m_carried;
    QHash<ManagedObjectID, ManagedObjectID> m_movedTo; // of objects an import moved since they were read
};

} // namespace Platform
