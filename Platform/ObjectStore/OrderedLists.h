#pragma once

#include "HybridClock.h"
#include "LocalDays.h"
#include "ManagedObjectModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <QSet>
#include <optional>
#include <utility>

namespace Platform {

class SqliteDatabase;

// The lists of an entity that declares a ListOrder, as merging two installations' changes
// leaves them: two to-dos put at the top of one day on both sides both hold place 0, a
// delete on one side and an insert on the other leave a gap. Each list is put back in an
// order every installation computes alike from the same rows: by the objects' keys and ids,
// where the entity has keys (see PlaceKeys::precedes), else by place, then by the stamp that
// wrote the place, then by the object's id.
namespace OrderedLists {

// The local time zone the days of a list without a zone of its own are told in; installations
// in another zone make other lists of the same rows.
QString zone();

// The attribute whose values name the lists of an ordered entity, when it has one.
const AttributeDescription* listedBy(const EntityDescription& entity);
// Whether the lists are days: named by a date.
bool listsDays(const EntityDescription& entity);

// The column in which the table of an entity whose lists are days keeps each row's day (its
// Julian day number), so that a read or a numbering of days selects their rows alone. It is
// derived from the row's date and zone as each write of them writes it, never stamped,
// recorded in the history or sent: every store tells it for itself, as it numbers places.
inline const QString dayColumn = QStringLiteral("Z_DAY");
// Gives the connection the SQL function that tells the day (see dayOfSql).
void addDayFunction(SqliteDatabase& db);
// The SQL of the day of a date and a zone as stored (SQL expressions; an empty zone: the local
// one), on a connection given the function.
QString dayOfSql(const QString& date, const QString& zone);
// Within a transaction: gives the row (by its number, or by its id as text) its day once its
// date or zone was written, where that changed it: a list value written again as it stood (as
// a move writes it) leaves the row's entry in the index of the days as it was.
void tellDay(SqliteDatabase& db, const EntityDescription& entity, const QVariant& row);
// Within a transaction: gives the rows of the entity's table that lack it their day, and with
// every, also those that have one, as a change of the local zone changes the days of rows
// without a zone of their own.
void tellDays(SqliteDatabase& db, const EntityDescription& entity, bool every);
// The attribute naming the zone a date's day is told in, when the entity has one.
const AttributeDescription* zonedBy(const EntityDescription& entity);
// Whether values written to an object may take it to another list.
bool writesListing(const EntityDescription& entity, const QHash<QString, QVariant>& values);
// What tells an object's list: its listedBy value and, for a date, the zone its day is told in
// (empty: the local one).
struct Listing
{
    QVariant value;
    QString zone;
};
// The listing of an object's values, where they name it.
Listing listingIn(const EntityDescription& entity, const QHash<QString, QVariant>& values);
// The listing of a row that held `before` once the values are written over it.
Listing listingAfter(const EntityDescription& entity, const Listing& before, const QHash<QString, QVariant>& written);
// Which list of its entity an object is in: the day of its date in its zone, the value of its
// other listedBy attribute, or null (no value, or an entity that is one list).
QVariant listOf(const EntityDescription& entity, const Listing& listing, LocalDays& days);
// The listing of the stored object, or none when there is no such row.
std::optional<Listing> storedListing(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id);
// The list of the stored object, or none when there is no such row.
std::optional<QVariant> storedListOf(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                                     LocalDays& days);

// A list's value as a key, as QVariant has neither an order nor a hash of its own: its type
// and its text, for a day its number, which is cheaper to make.
using ListKey = std::pair<int, QString>;
ListKey keyOf(const QVariant& list);

// Lists of ordered entities, each named once: some lists of an entity, or all of them. Lists
// of entities that are not ordered are passed over.
class ListSet
{
public:
    void add(const EntityDescription& entity, const QVariant& list);
    void addEvery(const EntityDescription& entity);
    // The lists of the object's row, when there is one.
    void addStored(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, LocalDays& days);
    bool isEmpty() const { return m_entities.isEmpty(); }
    // The same lists in sets of at most `lists` lists each; all lists of an entity make one.
    QList<ListSet> parts(qsizetype lists) const;
    // Given an entity, whether all of its lists are named; otherwise the lists named.
    struct Named
    {
        bool every = false;
        QList<QVariant> lists;
        QSet<ListKey> keys;
    };
    const QHash<QString, Named>& entities() const { return m_entities; }

private:
    QHash<QString, Named> m_entities;
};

struct Placement
{
    QUuid id;
    qint64 rowId = 0;   // where the object's row stands
    qint64 version = 0; // the row's, as read
    qint64 position = 0;
    bool moves = false; // whether the position is not the place stored
    QString key;        // a new key for the object (see PlaceKeys); empty: it keeps its own
};
// The objects of the entity (of the one list, when given) whose place is not their position
// in that order, or that have no key where the entity has keys.
QList<Placement> misplaced(SqliteDatabase& db, const EntityDescription& entity, const std::optional<QVariant>& list,
                           LocalDays& days);

// An object of a list as its order reads it.
struct Member
{
    QString id; // as stored
    qint64 place = 0;
    Stamp placed; // the stamp that wrote the place
    QString key;  // empty: none yet
};
// By place, then by the stamp that wrote the place, then by id: the order of the places alone.
bool comesBefore(const Member& left, const Member& right);
// The objects of one list (its listedBy value, or null), in the order of their places.
QList<Member> members(SqliteDatabase& db, const EntityDescription& entity, const QVariant& list);

} // namespace OrderedLists
} // namespace Platform
