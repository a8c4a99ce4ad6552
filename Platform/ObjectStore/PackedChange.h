#pragma once

#include "LogChange.h"
#include "ManagedObjectModel.h"

#include <QByteArray>

namespace Platform {

// A LogChange packed into bytes, as an import holds the changes of a long log while it
// merges them: a to-do takes a few hundred bytes instead of some kilobytes of hashed values.
// Attributes are kept by their place in the entity, stamps of the log's own origin without
// the origin's text. Merging works on the bytes, so that an edit merged into a change
// neither unpacks nor packs the values it leaves alone.
struct PackedChange
{
    ManagedObjectID id;
    QByteArray bytes;

    // Appends change packed to to; change's attributes are the entity's (as those of a change
    // read from a log are).
    static void pack(const EntityDescription& entity, const LogChange& change, const QString& logOrigin,
                     QByteArray* to);
    static PersistentHistoryChangeType typeOf(QByteArrayView packed);
    PersistentHistoryChangeType type() const { return typeOf(bytes); }
    LogChange unpack(const EntityDescription& entity, const QString& logOrigin) const;

    // The shared identity the change tells, packed; none when it tells none.
    std::optional<QByteArrayView> identity() const;
    // The value of the attribute at that place in the entity, packed; none when the change
    // does not write it.
    std::optional<QByteArrayView> value(qsizetype attribute) const;

    // Takes an update of the same object, packed, into this change, which is an insert or an
    // update: each of its values that is newer than this change's, or that this change
    // lacks, with its stamp; the update's shared identity, when it tells one. An attribute
    // whose stamp becomes this change's own stamp keeps no stamp apart.
    void merge(QByteArrayView update, const QString& logOrigin);
};

} // namespace Platform
