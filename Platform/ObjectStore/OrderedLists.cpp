#include "OrderedLists.h"
#include "AttributeValues.h"
#include "Sqlite.h"
#include "SqliteStore.h"
#include "StampedRows.h"
#include "LocalTimeZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace Platform::OrderedLists {

namespace {

struct Entry
{
    QString id; // as stored, which orders alike everywhere
    qint64 place = 0;
    Stamp made;
    QString fieldStamps; // read only when places tie
    Stamp placed;
};

// The entries' places once they are sorted, when those are their positions already: the
// common case, told without reading a stamp.
bool inPlace(QList<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& left, const Entry& right) { return left.place < right.place; });
    for (qsizetype position = 0; position < entries.size(); ++position) {
        if (entries.at(position).place != position)
            return false;
    }
    return true;
}

void appendMisplaced(QList<Entry>& entries, const QString& orderAttribute, QList<Placement>& result)
{
    if (inPlace(entries))
        return;
    for (Entry& entry : entries)
        entry.placed =
            StampedRows::decodeFieldStamps(entry.fieldStamps, entry.made.second).value(orderAttribute, entry.made);
    std::sort(entries.begin(), entries.end(), [](const Entry& left, const Entry& right) {
        return std::tie(left.place, left.placed.first, left.placed.second, left.id)
            < std::tie(right.place, right.placed.first, right.placed.second, right.id);
    });
    for (qsizetype position = 0; position < entries.size(); ++position) {
        if (entries.at(position).place != position)
            result.append({QUuid::fromString(entries.at(position).id), position});
    }
}

// The query of the rows' places, the stamps that wrote them and their list's attribute, of
// the given list, with its bindings.
std::pair<QString, QVariantList> rowsOf(const EntityDescription& entity, const std::optional<QVariant>& list,
                                        LocalDays& days)
{
    const ListOrder& order = *entity.order();
    const AttributeDescription* by = listedBy(entity);
    QString where;
    QVariantList bindings;
    if (by && list) {
        const QString column = QStringLiteral("t.") + SqliteStore::quoted(by->name);
        if (list->isNull()) {
            where = QStringLiteral(" WHERE %1 IS NULL").arg(column);
        } else if (by->type == AttributeType::Date) {
            const auto [start, end] = days.boundsOf(list->toDate());
            where = QStringLiteral(" WHERE %1 >= ?1 AND %1 < ?2").arg(column);
            bindings << start << end;
        } else {
            where = QStringLiteral(" WHERE %1 = ?1").arg(column);
            bindings << AttributeValues::toStorage(by->type, *list);
        }
    }
    const QString query = QStringLiteral("SELECT t.Z_ID, t.%1, t.Z_STAMP, t.Z_ORIGIN, %2, t.Z_FIELDS FROM %3 t%4")
                              .arg(SqliteStore::quoted(order.attribute),
                                   by ? QStringLiteral("t.") + SqliteStore::quoted(by->name) : QStringLiteral("NULL"),
                                   SqliteStore::quoted(entity.name()), where);
    return {query, bindings};
}

} // namespace

const AttributeDescription* listedBy(const EntityDescription& entity)
{
    const auto& order = entity.order();
    return order && order->listedBy ? entity.attribute(*order->listedBy) : nullptr;
}

QString zone()
{
    return QString::fromUtf8(LocalTimeZone::current().id());
}

ListKey keyOf(const QVariant& list)
{
    if (list.typeId() == QMetaType::QDate)
        return {QMetaType::QDate, QString::number(list.toDate().toJulianDay())};
    return {list.typeId(), list.toString()};
}

QVariant listOf(const EntityDescription& entity, const QVariant& listedByValue, LocalDays& days)
{
    const AttributeDescription* by = listedBy(entity);
    if (!by || !listedByValue.isValid() || listedByValue.isNull())
        return {};
    if (by->type == AttributeType::Date)
        return days.dayOf(listedByValue.toDateTime().toMSecsSinceEpoch());
    return listedByValue;
}

std::optional<QVariant> storedListOf(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                                     LocalDays& days)
{
    const AttributeDescription* by = listedBy(entity);
    SqliteStatement row(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE Z_ID = ?")
            .arg(by ? SqliteStore::quoted(by->name) : QStringLiteral("NULL"), SqliteStore::quoted(entity.name())));
    row.bind(1, AttributeValues::uuidText(id));
    if (!row.step())
        return std::nullopt;
    return by ? listOf(entity, AttributeValues::fromStorage(by->type, row, 0), days) : QVariant();
}

void ListSet::add(const EntityDescription& entity, const QVariant& list)
{
    if (!entity.order())
        return;
    Named& named = m_entities[entity.name()];
    if (named.every)
        return;
    const qsizetype known = named.keys.size();
    named.keys.insert(keyOf(list));
    if (named.keys.size() > known)
        named.lists.append(list);
}

void ListSet::addEvery(const EntityDescription& entity)
{
    if (entity.order())
        m_entities[entity.name()] = {true, {}, {}};
}

void ListSet::addStored(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, LocalDays& days)
{
    if (!entity.order())
        return;
    if (const auto list = storedListOf(db, entity, id, days))
        add(entity, *list);
}

QList<ListSet> ListSet::parts(qsizetype lists) const
{
    QList<ListSet> parts;
    for (auto entity = m_entities.cbegin(); entity != m_entities.cend(); ++entity) {
        if (entity->every) {
            parts.append(ListSet());
            parts.last().m_entities.insert(entity.key(), *entity);
            continue;
        }
        for (qsizetype from = 0; from < entity->lists.size(); from += lists) {
            ListSet part;
            Named& named = part.m_entities[entity.key()];
            named.lists = entity->lists.mid(from, lists);
            for (const QVariant& list : std::as_const(named.lists))
                named.keys.insert(keyOf(list));
            parts.append(std::move(part));
        }
    }
    return parts;
}

QList<Placement> misplaced(SqliteDatabase& db, const EntityDescription& entity, const std::optional<QVariant>& list,
                           LocalDays& days)
{
    const AttributeDescription* by = listedBy(entity);
    const auto [query, bindings] = rowsOf(entity, list, days);
    SqliteStatement rows(db, query);
    rows.bindAll(bindings);
    // The rows of the list asked for are that list's; only a read of all lists tells them
    // apart.
    QList<Entry> asked;
    std::map<ListKey, QList<Entry>> lists;
    while (rows.step()) {
        Entry entry{
            rows.columnText(0), rows.columnInt(1), {rows.columnInt(2), rows.columnText(3)}, rows.columnText(5), {}};
        if (list) {
            asked.append(std::move(entry));
            continue;
        }
        const QVariant key = by ? listOf(entity, AttributeValues::fromStorage(by->type, rows, 4), days) : QVariant();
        lists[keyOf(key)].append(std::move(entry));
    }
    const QString& orderAttribute = entity.order()->attribute;
    QList<Placement> result;
    if (list)
        appendMisplaced(asked, orderAttribute, result);
    for (auto& [key, entries] : lists)
        appendMisplaced(entries, orderAttribute, result);
    return result;
}

} // namespace Platform::OrderedLists
