#include "ImportBatch.h"

namespace Platform {

void ImportBatch::add(LogChange incoming)
{
    const ManagedObjectID id = incoming.change.id;
    if (incoming.change.type == PersistentHistoryChangeType::Update) {
        if (const auto open = m_open.constFind(id); open != m_open.cend()) {
            LogChange& into = m_changes[*open];
            for (auto it = incoming.change.values.cbegin(); it != incoming.change.values.cend(); ++it) {
                const Stamp stamp = incoming.stampOf(it.key());
                if (into.change.values.contains(it.key()) && stamp <= into.stampOf(it.key()))
                    continue;
                into.change.values.insert(it.key(), it.value());
                if (stamp == into.stamp)
                    into.carried.remove(it.key());
                else
                    into.carried.insert(it.key(), stamp);
            }
            if (incoming.change.identity.isValid())
                into.change.identity = incoming.change.identity;
            return;
        }
    }
    if (incoming.change.type == PersistentHistoryChangeType::Delete)
        m_open.remove(id);
    else
        m_open.insert(id, m_changes.size());
    m_changes.append(std::move(incoming));
}

} // namespace Platform
