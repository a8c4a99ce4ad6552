#include "SaveMoves.h"
#include "AttributeValues.h"
#include "PlaceKeys.h"
#include "StampedRows.h"

#include <algorithm>
#include <utility>

namespace Platform {

SaveMoves::SaveMoves(SqliteDatabase& db, const StampedRows::Tables& tables, LocalDays& days, const Stamp& stamp)
    : m_db(db)
    , m_tables(tables)
    , m_model(tables.model())
    , m_days(days)
    , m_stamp(stamp)
{
}

SaveMoves::ListId SaveMoves::idOf(const EntityDescription& entity, const QVariant& list) const
{
    return {entity.name(), OrderedLists::keyOf(list)};
}

void SaveMoves::read(const EntityDescription& entity, const QVariant& list)
{
    const ListId id = idOf(entity, list);
    if (m_lists.count(id))
        return;
    List& read = m_lists[id];
    read.entity = &entity;
    read.list = list;
    read.after = OrderedLists::members(m_db, entity, list);
    read.at.reserve(read.after.size());
    for (qsizetype position = 0; position < read.after.size(); ++position) {
        const QString& member = read.after.at(position).id;
        read.at.insert(member, position);
        m_where.insert({entity.name(), QUuid::fromString(member)}, id);
    }
}

void SaveMoves::add(const ObjectChange& given)
{
    ObjectChange change = given;
    const auto entity = m_model.entity(change.id.entityName);
    if (!entity || !entity->order() || !entity->order()->key)
        return;
    const ListOrder& order = *entity->order();
    // A delete moves nothing; the object leaves its list when the save settles, which may read
    // the list after this.
    if (change.type == PersistentHistoryChangeType::Delete) {
        m_deleted.insert(AttributeValues::uuidText(change.id.uuid));
        return;
    }
    // Most edits leave the object where it is.
    if (change.type == PersistentHistoryChangeType::Update && !change.values.contains(order.attribute)
        && !OrderedLists::writesListing(*entity, change.values))
        return;
    // Where the object stands, and where the change puts it.
    std::optional<ListId> from;
    if (change.type != PersistentHistoryChangeType::Insert && !m_where.contains(change.id)) {
        auto stored = OrderedLists::storedListOf(m_db, *entity, change.id.uuid, m_days);
        // An object that an import moved to another one since it was read is moved on from
        // there, as the save's change goes there where it names a list (see StampedRows::merge).
        if (!stored && change.type == PersistentHistoryChangeType::Update
            && OrderedLists::writesListing(*entity, change.values)) {
            const auto movedTo = StampedRows::movedTo(m_db, m_tables, *entity, change.id.uuid);
            if (movedTo && movedTo->entityName == entity->name()) {
                m_movedTo.insert(change.id, *movedTo);
                change.id = *movedTo;
                if (!m_where.contains(change.id))
                    stored = OrderedLists::storedListOf(m_db, *entity, change.id.uuid, m_days);
            }
        }
        if (stored)
            read(*entity, *stored);
    }
    OrderedLists::Member member{AttributeValues::uuidText(change.id.uuid), 0, m_stamp, {}};
    if (change.type != PersistentHistoryChangeType::Insert) {
        if (const auto where = m_where.constFind(change.id); where != m_where.cend()) {
            from = *where;
            // Taken out where it stands, without moving the members after it: a save that
            // renumbers a long list takes each of them out.
            List& list = m_lists[*from];
            if (const auto at = list.at.constFind(member.id); at != list.at.cend()) {
                member = std::exchange(list.after[*at], {});
                list.at.erase(at);
            }
        }
    }
    if (!from && change.type != PersistentHistoryChangeType::Insert)
        return; // no such object: the save passes it over
    ListId to;
    const bool listChanges = OrderedLists::writesListing(*entity, change.values);
    if (change.type == PersistentHistoryChangeType::Insert || listChanges)
        m_listed.insert(change.id);
    if (listChanges || !from) {
        // What the change leaves as it was tells the list as stored.
        const std::optional<OrderedLists::Listing> stored =
            listChanges && change.type != PersistentHistoryChangeType::Insert
            ? OrderedLists::storedListing(m_db, *entity, change.id.uuid)
            : std::nullopt;
        const OrderedLists::Listing listing = stored ? OrderedLists::listingAfter(*entity, *stored, change.values)
                                                     : OrderedLists::listingIn(*entity, change.values);
        const QVariant list = OrderedLists::listOf(*entity, listing, m_days);
        read(*entity, list);
        to = idOf(*entity, list);
    } else {
        to = *from;
    }
    // A key from another list says nothing of the place in this one; the moved object of a
    // move within a list takes a new one, which leaves the shifted ones theirs.
    if (!from || to != *from || change.moved) {
        member.key.clear();
        m_lists[to].told = true;
        if (from)
            m_lists[*from].told = true;
    }
    if (const QString key = change.values.value(*order.key).toString(); !key.isEmpty())
        member.key = key;
    if (change.values.contains(order.attribute)) {
        member.place = change.values.value(order.attribute).toLongLong();
        member.placed = m_stamp;
        m_changed.insert(change.id);
    }
    List& into = m_lists[to];
    into.at.insert(member.id, into.after.size());
    into.after.append(member);
    m_where.insert(change.id, to);
}

void SaveMoves::settle()
{
    for (auto& [id, list] : m_lists) {
        list.after.removeIf([&](const OrderedLists::Member& member) {
            if (!m_deleted.contains(member.id))
                return member.id.isEmpty();
            list.told = true;
            return true;
        });
        std::sort(list.after.begin(), list.after.end(), OrderedLists::comesBefore);
        QList<PlaceKeys::Keyed> keys;
        keys.reserve(list.after.size());
        for (const OrderedLists::Member& member : std::as_const(list.after))
            keys.append({member.id, member.key});
        const QString& keyAttribute = *list.entity->order()->key;
        const AttributeDescription* by = OrderedLists::listedBy(*list.entity);
        // Places read or written that do not rise with the keys (an import that left the
        // places of some objects as its peer gave them and the others' as they were, a read
        // older than an import) move nothing the save does not move.
        QHash<QString, QString> moved = list.told ? PlaceKeys::fitAround(keys) : PlaceKeys::fit(keys);
        // An object whose list the save writes has its place written with it, where it keeps
        // its key too: a list is never written without a place in it.
        for (const OrderedLists::Member& member : std::as_const(list.after)) {
            if (!moved.contains(member.id) && m_listed.contains({list.entity->name(), QUuid::fromString(member.id)}))
                moved.insert(member.id, member.key);
        }
        for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
            const ManagedObjectID object{list.entity->name(), QUuid::fromString(it.key())};
            QHash<QString, QVariant>& values = m_values[object];
            values.insert(keyAttribute, it.value());
            // A key tells a place in one list: the list goes with it, as it stands and stamped
            // as it was, so that where the other side moved the object to another list
            // meanwhile, the later of the two moves decides both (see StampedRows), while a
            // time the other side gave within the list stays.
            if (by && !m_listed.contains(object)) {
                if (const auto stored = StampedRows::storedField(m_db, *list.entity, *by, object.uuid)) {
                    values.insert(by->name, stored->first);
                    m_carried[object].insert(by->name, stored->second);
                }
            }
        }
    }
}

QHash<ManagedObjectID, QHash<QString, QVariant>> SaveMoves::unwritten() const
{
    QHash<ManagedObjectID, QHash<QString, QVariant>> unwritten;
    const QList<ManagedObjectID> movedTo = m_movedTo.values();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!m_changed.contains(it.key()) && !movedTo.contains(it.key()))
            unwritten.insert(it.key(), it.value());
    }
    return unwritten;
}

void SaveMoves::addListsTo(OrderedLists::ListSet& lists) const
{
    for (const auto& [id, list] : m_lists)
        lists.add(*list.entity, list.list);
}

} // namespace Platform
