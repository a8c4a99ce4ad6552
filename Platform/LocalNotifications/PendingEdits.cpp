#include "PendingEdits.h"

#include <QHash>
#include <optional>
#include <vector>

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

void PendingEdits::applyTo(NotificationRecord& record) const
{
    // A removed request leaves an empty place, so that the others keep theirs.
    std::vector<std::optional<NotificationRecord::Pending>> entries(record.pending.cbegin(), record.pending.cend());
    QHash<QString, size_t> places;
    places.reserve(qsizetype(entries.size()));
    for (size_t at = 0; at < entries.size(); ++at)
        places.insert(entries[at]->request.identifier, at);
    for (const Edit& edit : m_edits) {
        switch (edit.kind) {
        case Edit::Kind::add:
            if (const auto place = places.constFind(edit.added.request.identifier); place != places.cend()) {
                entries[*place] = edit.added;
            } else {
                places.insert(edit.added.request.identifier, entries.size());
                entries.push_back(edit.added);
            }
            break;
        case Edit::Kind::remove:
            for (const QString& identifier : edit.removed) {
                if (const auto place = places.constFind(identifier); place != places.cend()) {
                    entries[*place].reset();
                    places.erase(place);
                }
            }
            break;
        case Edit::Kind::removeAll:
            entries.clear();
            places.clear();
            break;
        }
    }
    record.pending.clear();
    for (auto& entry : entries) {
        if (entry)
            record.pending.append(std::move(*entry));
    }
}

} // namespace Platform
