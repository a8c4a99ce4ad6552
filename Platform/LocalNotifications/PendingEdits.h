#pragma once

#include "NotificationRecord.h"

#include <QList>
#include <QStringList>

namespace Platform {

// Adds and removals of pending requests, kept in the order they were asked and written to the
// record together: a burst of them (the alarms of a whole store brought in line) is then one
// transaction, synced once.
class PendingEdits
{
public:
    // Replaces the pending request with the same identifier in its place, or comes last.
    void add(NotificationRecord::Pending pending);
    void remove(const QStringList& identifiers);
    void removeAll();

    bool isEmpty() const { return m_edits.isEmpty(); }
    // False when they could not be written; then none is.
    bool applyTo(NotificationRecord& record) const;

private:
    struct Edit
    {
        enum class Kind { add, remove, removeAll };
        Kind kind;
        NotificationRecord::Pending added;
        QStringList removed;
    };
    QList<Edit> m_edits;
};

} // namespace Platform
