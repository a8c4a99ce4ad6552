#pragma once

#include "ManagedObjectModel.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>
#include <optional>

namespace Platform {

class SqliteDatabase;

// The lists of an entity that declares a ListOrder, as merging two installations' changes
// leaves them: two to-dos put at the top of one day on both sides both hold place 0, a
// delete on one side and an insert on the other leave a gap. Each list is put back in an
// order every installation computes alike from the same rows: by place, then by the stamp
// that wrote the place, then by the object's id.
namespace OrderedLists {

// The local time zone the days of a list are told in; installations in another zone make
// other lists of the same rows.
QString zone();

// Which list of its entity an object is in: the local day of its date, the value of its
// other listedBy attribute, or null (no value, or an entity that is one list).
QVariant listOf(const EntityDescription& entity, const QVariant& listedByValue);
// The list of the stored object, or none when there is no such row.
std::optional<QVariant> storedListOf(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id);

struct Placement
{
    QUuid id;
    qint64 position = 0;
};
// The objects of the entity (of the one list, when given) whose place is not their position
// in that order.
QList<Placement> misplaced(SqliteDatabase& db, const EntityDescription& entity,
                           const std::optional<QVariant>& list = std::nullopt);

} // namespace OrderedLists
} // namespace Platform
