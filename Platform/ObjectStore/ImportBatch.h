#pragma once

#include "PackedChange.h"

#include <QHash>
#include <QList>

namespace Platform {

// The changes of a stretch of another installation's log with each object's run of edits
// merged into the change that began it: an update of an object whose latest change here is
// an insert or an update goes into that change, attribute by attribute, the later stamp
// winning each and keeping its own stamp (see PackedChange::merge). Since the store merges
// changes attribute by attribute too, the merged change leaves the store with the values and
// stamps the edits one by one would, in one write of the row instead of one each. An insert
// or a delete begins a new change of its object, after those before it.
class ImportBatch
{
public:
    explicit ImportBatch(QString logOrigin)
        : m_logOrigin(std::move(logOrigin))
    {
    }

    // incoming: a change packed (see PackedChange).
    void add(const ManagedObjectID& id, QByteArrayView incoming);
    const QList<PackedChange>& changes() const { return m_changes; }
    // About what the batch takes in memory.
    qsizetype bytes() const { return m_bytes; }
    // The places of the changes in the order they are best written in: by object id, so that
    // a transaction's writes fall together in the store's indexes, which are keyed by id.
    // Only changes that cannot touch one another change places: those of objects of
    // different shared identities (or of no such attribute) that the batch tells; a change
    // whose object's identity it does not tell stays where it is, between those before
    // and after it.
    QList<qsizetype> writingOrder(const ManagedObjectModel& model) const;

private:
    QString m_logOrigin;
    QList<PackedChange> m_changes;
    QHash<ManagedObjectID, qsizetype> m_open; // where the change that takes each object's edits is
    qsizetype m_bytes = 0;
};

} // namespace Platform
