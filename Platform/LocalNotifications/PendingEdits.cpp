/*
 * Queues edits in memory and replays them in order inside one transaction of the record; the queue
 * is left as it is afterwards, so a failed write can be tried again.
 */
#include "PendingEdits.h"

namespace Platform {

void PendingEdits::add(NotificationRecord::Pending pending)
{
    m_edits.append({Edit::Kind::add, std::move(pending), {}});
}

void PendingEdits::remove(const QStringList& identifiers)
{
    m_edits.append({Edit::Kind::remove, {}, identifiers});
}

void PendingEdits::removeAll()
{
    m_edits.append({Edit::Kind::removeAll, {}, {}});
}

bool PendingEdits::applyTo(NotificationRecord& record) const
{
    return record.transaction([this, &record] {
        for (const Edit& edit : m_edits) {
            const bool written = [&] {
                switch (edit.kind) {
                case Edit::Kind::add:
                    return record.add(edit.added);
                case Edit::Kind::remove:
                    return record.remove(edit.removed);
                case Edit::Kind::removeAll:
                    return record.removeAll();
                }
                return false;
            }();
            // Returning false rolls back the edits already replayed, and the ones after this are
            // not tried.
            if (!written)
                return false;
        }
        return true;
    });
}

} // namespace Platform
