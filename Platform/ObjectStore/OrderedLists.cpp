/*
 * Tells which list a row of an ordered entity belongs to, and which rows do not stand where their
 * list's order puts them. misplaced() reads rows through rowsOf, groups them by list unless one is
 * asked for, sorts them and returns the differing placements for the caller to store; the day
 * column is what this code itself writes. Selecting one day's rows goes by that column, so
 * addDayFunction has to run on the connection first, then tellDay or tellDays after dates or zones
 * were written. ListSet gathers the lists to be looked at, without repeats.
 */
#include "OrderedLists.h"
#include "AttributeValues.h"
#include "Sqlite.h"
#include "SqliteStore.h"
#include "StampedRows.h"
#include "LocalTimeZone.h"
#include "PlaceKeys.h"
#include "ZonedDay.h"

#include <QDateTime>
#include <QTimeZone>
#include <sqlite3.h>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace Platform::OrderedLists {

namespace {

// One row as entryFrom reads it. member.placed stays default until sortByStamps fills it for a
// tie; made holds the row's own stamp and origin, the fallback for a place without a field stamp.
struct Entry
{
    Member member;
    Stamp made;
    QString fieldStamps; // read only when places tie
    qint64 rowId = 0;
    qint64 version = 0;
};

// The entries' places once they are sorted, when those are their positions already: the
// common case, told without reading a stamp.
bool inPlace(QList<Entry>& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& left, const Entry& right) { return left.member.place < right.member.place; });
    // Ties and gaps both fail here: places 0, 0, 2 and places 0, 2 each differ from their position
    // at position 1. Whatever the result, the entries are left sorted by place, which
    // appendMisplaced relies on.
    for (qsizetype position = 0; position < entries.size(); ++position) {
        if (entries.at(position).member.place != position)
            return false;
    }
    return true;
}

// By place, then by the stamp that wrote the place, then by id (see comesBefore). Only the
// entries whose places tie read their stamps: the others keep none, which any stamp a save
// compares them with is later than.
void sortByStamps(QList<Entry>& entries, const QString& orderAttribute)
{
    std::sort(entries.begin(), entries.end(),
              [](const Entry& left, const Entry& right) { return left.member.place < right.member.place; });
    for (auto from = entries.begin(); from != entries.end();) {
        // Takes one run of equal places at a time: places 0, 1, 1, 3 give runs of one, two and one
        // entries, and the field stamps of the middle run alone are decoded.
        const auto to = std::find_if(from, entries.end(),
                                     [&](const Entry& entry) { return entry.member.place != from->member.place; });
        if (to - from > 1) {
            for (auto entry = from; entry != to; ++entry)
                entry->member.placed = StampedRows::decodeFieldStamps(entry->fieldStamps, entry->made.second)
                                           .value(orderAttribute, entry->made);
            std::sort(from, to,
                      [](const Entry& left, const Entry& right) { return comesBefore(left.member, right.member); });
        }
        from = to;
    }
}

PlaceKeys::Keyed keyedOf(const Entry& entry)
{
    return {entry.member.id, entry.member.key};
}

// Whether the entries rise along their keys (see PlaceKeys::precedes), each with one.
bool keysRise(const QList<Entry>& entries)
{
    // An empty list rises. The first entry needs a key but has no predecessor to compare with.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).member.key.isEmpty()
            || (i > 0 && !PlaceKeys::precedes(keyedOf(entries.at(i - 1)), keyedOf(entries.at(i)))))
            return false;
    }
    return true;
}

// In the order of their keys (see PlaceKeys::precedes); an object without a key yet (from a
// store or a peer of before the keys) at its place among them, by the stamps that wrote the
// places, then by id.
void sortByKeys(QList<Entry>& entries, const QString& orderAttribute)
{
    QList<Entry> keyed;
    QList<Entry> unkeyed;
    keyed.reserve(entries.size());
    // The entries are moved out, so the list passed in holds nothing of use until it is assigned
    // again at the end.
    for (Entry& entry : entries)
        (entry.member.key.isEmpty() ? unkeyed : keyed).append(std::move(entry));
    std::sort(keyed.begin(), keyed.end(),
              [](const Entry& left, const Entry& right) { return PlaceKeys::precedes(keyedOf(left), keyedOf(right)); });
    sortByStamps(unkeyed, orderAttribute);
    for (Entry& entry : unkeyed) {
        // The unkeyed come in rising place, so each insertion counts those before it: places 0 and
        // 1 put X and Y into A, B as X, A, B and then X, Y, A, B. The clamp keeps the index valid:
        // place 7 among three entries becomes 3, the end, and a negative place becomes 0.
        const qsizetype at = std::clamp<qint64>(entry.member.place, 0, keyed.size());
        keyed.insert(at, std::move(entry));
    }
    entries = std::move(keyed);
}

void appendMisplaced(QList<Entry>& entries, const ListOrder& order, QList<Placement>& result)
{
    // inPlace has to run first, as its sort brings the entries into place order and keysRise then
    // checks the keys in that order. With keys, places that fit are not enough: the keys must tell
    // the same order.
    if (inPlace(entries) && (!order.key || keysRise(entries)))
        return;
    if (!order.key) {
        sortByStamps(entries, order.attribute);
        for (qsizetype position = 0; position < entries.size(); ++position) {
            const Entry& entry = entries.at(position);
            // Places 0, 0, 2 yield a single placement, the second entry's move to position 1; the
            // third already holds its position and its row is left alone.
            if (entry.member.place != position)
                result.append({QUuid::fromString(entry.member.id), entry.rowId, entry.version, position, true, {}});
        }
        return;
    }
    sortByKeys(entries, order.attribute);
    // Objects without a key are given their own; the others rise along their keys already.
    QHash<QString, QString> newKeys;
    if (std::any_of(entries.cbegin(), entries.cend(), [](const Entry& entry) { return entry.member.key.isEmpty(); })) {
        QList<PlaceKeys::Keyed> keys;
        keys.reserve(entries.size());
        for (const Entry& entry : std::as_const(entries))
            keys.append(keyedOf(entry));
        newKeys = PlaceKeys::fit(keys);
    }
    for (qsizetype position = 0; position < entries.size(); ++position) {
        const Member& member = entries.at(position).member;
        // An id that fit gave no key reads as an empty string here, which a Placement takes as
        // keeping the present key.
        const QString key = newKeys.value(member.id);
        // An unkeyed object already at its position is still reported, with moves false and its
        // new key, so that the caller can store the key without treating it as a move.
        if (member.place != position || !key.isEmpty())
            result.append({QUuid::fromString(member.id), entries.at(position).rowId, entries.at(position).version,
                           position, member.place != position, key});
    }
}

// The query of the rows' places, the stamps that wrote them, their list's attribute and zone,
// their row numbers and versions, of the given list, with its bindings.
std::pair<QString, QVariantList> rowsOf(const EntityDescription& entity, const std::optional<QVariant>& list)
{
    // The entity must have an order; it is dereferenced unchecked.
    const ListOrder& order = *entity.order();
    const AttributeDescription* by = listedBy(entity);
    QString where;
    QVariantList bindings;
    // Without a list asked for, or for an entity that is one list, there is no condition and the
    // whole table is read.
    if (by && list) {
        const QString column = QStringLiteral("t.") + SqliteStore::quoted(by->name);
        // In SQL, = is not true for NULL, so the list of rows without a value needs IS NULL.
        if (list->isNull()) {
            where = QStringLiteral(" WHERE %1 IS NULL").arg(column);
        } else if (by->type == AttributeType::Date) {
            where = QStringLiteral(" WHERE t.%1 = ?1").arg(dayColumn);
            // A day is matched by number in the day column, not by computing it for each row: 1
            // January 2000 is bound as 2451545. Rows whose day was not told yet are not found.
            bindings << list->toDate().toJulianDay();
        } else {
            where = QStringLiteral(" WHERE %1 = ?1").arg(column);
            bindings << AttributeValues::toStorage(by->type, *list);
        }
    }
    const auto column = [](const std::optional<QString>& name) {
        return name ? QStringLiteral("t.") + SqliteStore::quoted(*name) : QStringLiteral("NULL");
    };
    // listOfRow and entryFrom read these columns by number, from 0 for Z_ID to 9 for Z_OPT. An
    // attribute the entity lacks is selected as NULL so that the numbers after it stay the same; a
    // change of the order here has to be made in both.
    const QString query =
        QStringLiteral(
            "SELECT t.Z_ID, t.%1, t.Z_STAMP, t.Z_ORIGIN, %2, t.Z_FIELDS, %3, %4, t.rowid, t.Z_OPT FROM %5 t%6")
            .arg(SqliteStore::quoted(order.attribute), by ? column(by->name) : QStringLiteral("NULL"),
                 column(order.key), column(order.zonedBy), SqliteStore::quoted(entity.name()), where);
    return {query, bindings};
}

// The list of a row that rowsOf's query read.
QVariant listOfRow(const EntityDescription& entity, const SqliteStatement& rows, LocalDays& days)
{
    const AttributeDescription* by = listedBy(entity);
    return by ? listOf(entity, {AttributeValues::fromStorage(by->type, rows, 4), rows.columnText(7)}, days)
              : QVariant();
}

// The day of a date and a zone as stored: a date's milliseconds and a zone's name, or null.
void dayOfStored(sqlite3_context* context, int count, sqlite3_value** arguments)
{
    // A row without a date gets NULL and not some day, which keeps it in the list of rows without
    // a value.
    if (sqlite3_value_type(arguments[0]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    QString zone;
    // A zone that is NULL or no text leaves the name empty, which stands for the local zone.
    if (count > 1 && sqlite3_value_type(arguments[1]) == SQLITE_TEXT)
        zone = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[1])),
                                 sqlite3_value_bytes(arguments[1]));
    sqlite3_result_int64(context, ZonedDay::of(sqlite3_value_int64(arguments[0]), zone).toJulianDay());
}

const char* const dayFunction = "Z_LIST_DAY";

// An entry of a row that rowsOf's query read.
Entry entryFrom(const SqliteStatement& rows)
{
    // Filled by position, so the order of the fields in Member and Entry matters. The empty braces
    // are the stamp of the place, left for sortByStamps.
    return {{rows.columnText(0), rows.columnInt(1), {}, rows.columnText(6)},
            {rows.columnInt(2), rows.columnText(3)},
            rows.columnText(5),
            rows.columnInt(8),
            rows.columnInt(9)};
}

} // namespace

const AttributeDescription* listedBy(const EntityDescription& entity)
{
    const auto& order = entity.order();
    return order && order->listedBy ? entity.attribute(*order->listedBy) : nullptr;
}

bool listsDays(const EntityDescription& entity)
{
    const AttributeDescription* by = listedBy(entity);
    return by && by->type == AttributeType::Date;
}

void addDayFunction(SqliteDatabase& db)
{
    // Not deterministic: a row without a zone of its own is on a day of the local zone.
    if (sqlite3_create_function_v2(db.handle(), dayFunction, 2, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, &dayOfStored,
                                   nullptr, nullptr, nullptr)
        != SQLITE_OK)
        db.fail(QStringLiteral("Cannot add the function of days"));
}

QString dayOfSql(const QString& date, const QString& zone)
{
    // The function is registered with exactly two arguments, so a missing zone is passed as NULL
    // and not left out.
    return QStringLiteral("%1(%2, %3)")
        .arg(QLatin1String(dayFunction), date, zone.isEmpty() ? QStringLiteral("NULL") : zone);
}

namespace {

// The day of a row as its columns tell it.
QString dayOfRow(const EntityDescription& entity)
{
    const AttributeDescription* zone = zonedBy(entity);
    return dayOfSql(SqliteStore::quoted(listedBy(entity)->name), zone ? SqliteStore::quoted(zone->name) : QString());
}

} // namespace

void tellDay(SqliteDatabase& db, const EntityDescription& entity, const QVariant& row)
{
    if (!listsDays(entity))
        return;
    const QString day = dayOfRow(entity);
    // IS NOT treats NULL as a value, so a row that gains or loses its date is updated too, while
    // <> would pass it over. A QString row is matched as the object's id, another type as the row
    // number.
    SqliteStatement tell(
        db,
        QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = ?1 AND %2 IS NOT %3")
            .arg(SqliteStore::quoted(entity.name()), dayColumn, day,
                 row.typeId() == QMetaType::QString ? QStringLiteral("Z_ID") : QStringLiteral("rowid")));
    tell.bind(1, row);
    tell.step();
}

void tellDays(SqliteDatabase& db, const EntityDescription& entity, bool every)
{
    if (!listsDays(entity))
        return;
    // Rows without a date have no day to be given. Without every they are excluded by the date's
    // own condition, or each call would write NULL over NULL in them again.
    const QString day = dayOfRow(entity);
    // Found through the index of the days, where those that lack one come first.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                .arg(SqliteStore::quoted(entity.name()), dayColumn, day,
                     every ? QStringLiteral("%1 IS NOT %2").arg(dayColumn, day)
                           : QStringLiteral("%1 IS NULL AND %2 IS NOT NULL")
                                 .arg(dayColumn, SqliteStore::quoted(listedBy(entity)->name))));
}

QString zone()
{
    return QString::fromUtf8(LocalTimeZone::current().id());
}

// The type is part of the key, so the invalid QVariant that listOf returns for no value does not
// meet an empty string, though both have empty text.
ListKey keyOf(const QVariant& list)
{
    if (list.typeId() == QMetaType::QDate)
        return {QMetaType::QDate, QString::number(list.toDate().toJulianDay())};
    return {list.typeId(), list.toString()};
}

const AttributeDescription* zonedBy(const EntityDescription& entity)
{
    const auto& order = entity.order();
    const AttributeDescription* by = listedBy(entity);
    // A zone matters to days alone: for lists named by another type this is null even if the order
    // declares a zone attribute.
    return by && by->type == AttributeType::Date && order->zonedBy ? entity.attribute(*order->zonedBy) : nullptr;
}

bool writesListing(const EntityDescription& entity, const QHash<QString, QVariant>& values)
{
    // Being named is enough, whether or not the value differs from the stored one.
    const AttributeDescription* by = listedBy(entity);
    const AttributeDescription* zone = zonedBy(entity);
    return (by && values.contains(by->name)) || (zone && values.contains(zone->name));
}

Listing listingIn(const EntityDescription& entity, const QHash<QString, QVariant>& values)
{
    const AttributeDescription* by = listedBy(entity);
    const AttributeDescription* zone = zonedBy(entity);
    return {by ? values.value(by->name) : QVariant(), zone ? values.value(zone->name).toString() : QString()};
}

Listing listingAfter(const EntityDescription& entity, const Listing& before, const QHash<QString, QVariant>& written)
{
    const AttributeDescription* by = listedBy(entity);
    const AttributeDescription* zone = zonedBy(entity);
    // Tested by contains and not by the value, since a null written on purpose takes the object
    // out of its list, while an attribute left out keeps what it held before.
    return {by && written.contains(by->name) ? written.value(by->name) : before.value,
            zone && written.contains(zone->name) ? written.value(zone->name).toString() : before.zone};
}

QVariant listOf(const EntityDescription& entity, const Listing& listing, LocalDays& days)
{
    const AttributeDescription* by = listedBy(entity);
    // An invalid and a null value both become the invalid QVariant, so that objects without a
    // value share one list.
    if (!by || !listing.value.isValid() || listing.value.isNull())
        return {};
    if (by->type == AttributeType::Date)
        return days.dayOf(listing.value.toDateTime().toMSecsSinceEpoch(), zonedBy(entity) ? listing.zone : QString());
    return listing.value;
}

std::optional<Listing> storedListing(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id)
{
    const AttributeDescription* by = listedBy(entity);
    const AttributeDescription* zone = zonedBy(entity);
    const auto column = [](const AttributeDescription* attribute) {
        return attribute ? SqliteStore::quoted(attribute->name) : QStringLiteral("NULL");
    };
    SqliteStatement row(db,
                        QStringLiteral("SELECT %1, %2 FROM %3 WHERE Z_ID = ?")
                            .arg(column(by), column(zone), SqliteStore::quoted(entity.name())));
    row.bind(1, AttributeValues::uuidText(id));
    // No row gives nullopt; a row without a list value gives a Listing whose value is null.
    // Callers can tell a deleted object from an unlisted one by this.
    if (!row.step())
        return std::nullopt;
    return Listing{by ? AttributeValues::fromStorage(by->type, row, 0) : QVariant(), row.columnText(1)};
}

std::optional<QVariant> storedListOf(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                                     LocalDays& days)
{
    const auto listing = storedListing(db, entity, id);
    // The null list is wrapped in a filled optional, apart from the nullopt of a missing row.
    return listing ? std::optional(listOf(entity, *listing, days)) : std::nullopt;
}

void ListSet::add(const EntityDescription& entity, const QVariant& list)
{
    if (!entity.order())
        return;
    Named& named = m_entities[entity.name()];
    // Once all lists are named, a single one adds nothing.
    if (named.every)
        return;
    // The growth of the key set tells whether the list is new: naming the same day twice leaves
    // one entry in lists.
    const qsizetype known = named.keys.size();
    named.keys.insert(keyOf(list));
    if (named.keys.size() > known)
        named.lists.append(list);
}

void ListSet::addEvery(const EntityDescription& entity)
{
    // Replaces the lists named so far, which are covered by every from here on.
    if (entity.order())
        m_entities[entity.name()] = {true, {}, {}};
}

void ListSet::addStored(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, LocalDays& days)
{
    if (!entity.order())
        return;
    // Reads the row as it stands now, so the list an object is about to leave has to be added
    // before the write that moves or deletes it.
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
        // Five lists in parts of two make sets of 2, 2 and 1, and a set does not mix entities. The
        // size must be above 0, as the loop advances by it.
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
    // A null QVariant given as the list asks for the rows without a value; nullopt asks for all
    // lists.
    const auto [query, bindings] = rowsOf(entity, list);
    SqliteStatement rows(db, query);
    rows.bindAll(bindings);
    // The rows of the list asked for are that list's; only a read of all lists tells them
    // apart.
    QList<Entry> asked;
    std::map<ListKey, QList<Entry>> lists;
    while (rows.step()) {
        if (list) {
            asked.append(entryFrom(rows));
            continue;
        }
        // The day is worked out here from the row's date and zone, so a read of all lists does not
        // depend on the day column.
        lists[keyOf(listOfRow(entity, rows, days))].append(entryFrom(rows));
    }
    const ListOrder& order = *entity.order();
    QList<Placement> result;
    if (list)
        appendMisplaced(asked, order, result);
    for (auto& [key, entries] : lists)
        appendMisplaced(entries, order, result);
    return result;
}

QList<Member> members(SqliteDatabase& db, const EntityDescription& entity, const QVariant& list)
{
    const auto [query, bindings] = rowsOf(entity, list);
    SqliteStatement rows(db, query);
    rows.bindAll(bindings);
    QList<Entry> entries;
    while (rows.step())
        entries.append(entryFrom(rows));
    // Goes by places even where the entity has keys. Members whose place is not tied come back
    // with a default stamp.
    sortByStamps(entries, entity.order()->attribute);
    QList<Member> ordered;
    ordered.reserve(entries.size());
    for (Entry& entry : entries)
        ordered.append(std::move(entry.member));
    return ordered;
}

bool comesBefore(const Member& left, const Member& right)
{
    // Of two members at place 0 with stamps 100 and 200, the one stamped 100 comes first. The
    // origin decides between equal stamps, and the id last, so that distinct objects do not
    // compare as equal and the result does not depend on the order the rows were read in.
    return std::tie(left.place, left.placed.first, left.placed.second, left.id)
        < std::tie(right.place, right.placed.first, right.placed.second, right.id);
}

} // namespace Platform::OrderedLists
