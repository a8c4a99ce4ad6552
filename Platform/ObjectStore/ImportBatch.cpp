#include "ImportBatch.h"

#include <QSet>
#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

// What a change takes beside its bytes: its place in the list, its id, its entry in the
// index of open changes.
constexpr qsizetype bytesPerChange = 160;

// Orders object ids as their texts in the store's indexes do.
bool storedBefore(const QUuid& left, const QUuid& right)
{
    if (left.data1 != right.data1)
        return left.data1 < right.data1;
    if (left.data2 != right.data2)
        return left.data2 < right.data2;
    if (left.data3 != right.data3)
        return left.data3 < right.data3;
    return std::memcmp(left.data4, right.data4, sizeof left.data4) < 0;
}

} // namespace

QList<qsizetype> ImportBatch::writingOrder(const ManagedObjectModel& model) const
{
    const std::optional<QString>& shared = model.sharedIdentity();
    // What keeps a change's object apart from others: its shared identity, or for an entity
    // without one, the object itself. None when the change does not tell. attribute: the
    // place of the shared identity in the change's entity, -1 when it has none.
    const auto keyOf = [](const PackedChange& change, qsizetype attribute) -> std::optional<QByteArray> {
        if (const auto identity = change.identity())
            return QByteArray(1, 'i') + identity->toByteArray();
        if (attribute < 0)
            return QByteArray(1, 'o') + change.id.entityName.toUtf8() + change.id.uuid.toRfc4122();
        if (const auto value = change.value(attribute); value && change.type() == PersistentHistoryChangeType::Insert)
            return QByteArray(1, 'i') + value->toByteArray();
        return std::nullopt;
    };
    QHash<ManagedObjectID, QByteArray> keys;
    QSet<ManagedObjectID> untold; // told two identities, or one changed
    for (const PackedChange& change : m_changes) {
        const qsizetype attribute = shared ? model.entity(change.id.entityName)->attributeIndex(*shared) : -1;
        const auto key = keyOf(change, attribute);
        const bool mayChange =
            change.type() == PersistentHistoryChangeType::Update && attribute >= 0 && change.value(attribute);
        if (mayChange || (key && keys.contains(change.id) && keys.value(change.id) != *key))
            untold.insert(change.id);
        else if (key)
            keys.insert(change.id, *key);
    }

    QList<qsizetype> order;
    order.reserve(m_changes.size());
    struct Placed
    {
        QUuid first; // the first object of its key in the run: what the run is sorted by
        qsizetype at;
    };
    QList<Placed> run;
    QHash<QByteArray, QUuid> firstOfKey;
    const auto endRun = [&] {
        std::stable_sort(run.begin(), run.end(),
                         [](const Placed& a, const Placed& b) { return storedBefore(a.first, b.first); });
        for (const Placed& placed : std::as_const(run))
            order.append(placed.at);
        run.clear();
        firstOfKey.clear();
    };
    for (qsizetype at = 0; at < m_changes.size(); ++at) {
        const ManagedObjectID& id = m_changes.at(at).id;
        const auto key = keys.constFind(id);
        if (key == keys.cend() || untold.contains(id)) {
            endRun();
            order.append(at);
            continue;
        }
        auto first = firstOfKey.constFind(*key);
        if (first == firstOfKey.cend())
            first = firstOfKey.insert(*key, id.uuid);
        run.append({*first, at});
    }
    endRun();
    return order;
}

void ImportBatch::add(const ManagedObjectID& id, QByteArrayView incoming)
{
    const PersistentHistoryChangeType type = PackedChange::typeOf(incoming);
    if (type == PersistentHistoryChangeType::Update) {
        if (const auto open = m_open.constFind(id); open != m_open.cend()) {
            PackedChange& into = m_changes[*open];
            m_bytes -= into.bytes.size();
            into.merge(incoming, m_logOrigin);
            m_bytes += into.bytes.size();
            return;
        }
    }
    if (type == PersistentHistoryChangeType::Delete)
        m_open.remove(id);
    else
        m_open.insert(id, m_changes.size());
    m_bytes += incoming.size() + bytesPerChange;
    m_changes.append({id, incoming.toByteArray()});
}

} // namespace Platform
