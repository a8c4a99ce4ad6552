#pragma once

#include "HybridClock.h"
#include "SavedChanges.h"

#include <QHash>
#include <QList>

namespace Platform {

// A change read from another installation's log, with its stamp; carried: the attributes
// stamped apart from it.
struct LogChange
{
    ObjectChange change;
    Stamp stamp;
    QHash<QString, Stamp> carried;

    Stamp stampOf(const QString& attribute) const { return carried.value(attribute, stamp); }
};

// The changes of a stretch of another installation's log with each object's run of edits
// merged into the change that began it: an update of an object whose latest change here is
// an insert or an update goes into that change, attribute by attribute, the later stamp
// winning each and keeping its own stamp. Since the store merges changes attribute by
// attribute too, the merged change leaves the store with the values and stamps the edits
// one by one would, in one write of the row instead of one each. An insert or a delete
// begins a new change of its object, after those before it.
class ImportBatch
{
public:
    void add(LogChange incoming);
    const QList<LogChange>& changes() const { return m_changes; }

private:
    QList<LogChange> m_changes;
    QHash<ManagedObjectID, qsizetype> m_open; // where the change that takes each object's edits is
};

} // namespace Platform
