#include "StampedRows.h"
#include "AttributeValues.h"
#include "KeptValues.h"
#include "OrderedLists.h"
#include "Sqlite.h"
#include "SqliteStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>
#include <sqlite3.h>

namespace Platform::StampedRows {

namespace {

using AttributeValues::uuidText;

std::optional<Stamp> stampOf(SqliteStatement& statement)
{
    if (!statement.step())
        return std::nullopt;
    return Stamp{statement.columnInt(0), statement.columnText(1)};
}

std::optional<Stamp> made(SqliteDatabase& db, const Tables& tables, const QString& entityName, const QUuid& id,
                          qint64* version)
{
    SqliteStatement row(db, tables.of(entityName).made);
    row.bind(1, uuidText(id));
    auto stamp = stampOf(row);
    if (stamp && version)
        *version = row.columnInt(2);
    return stamp;
}

struct Tombstone
{
    Stamp stamp;
    QVariant identity; // the stored value of the model's shared identity, when known
    QString values;    // of an object with an identity, its values and their stamps (see storedValues)
};

std::optional<Tombstone> tombstone(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement statement(db,
                              QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_IDENTITY, Z_VALUES FROM Z_TOMBSTONE"
                                             " WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    statement.bindAll({entityName, uuidText(id)});
    const auto stamp = stampOf(statement);
    if (!stamp)
        return std::nullopt;
    return Tombstone{*stamp, statement.column(2), statement.columnText(3)};
}

// What the store holds of an object: its row, or else the tombstone of its delete.
struct Held
{
    std::optional<Stamp> made; // the row's insert
    qint64 version = 0;
    OrderedLists::Listing listed; // what tells the row's list
    std::optional<Tombstone> buried;
};

// Read in one query, as most changes merged are of objects the store has never seen.
Held held(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id)
{
    SqliteStatement statement(db, tables.of(entity.name()).held);
    statement.bindAll({uuidText(id), entity.name()});
    const AttributeDescription* listedBy = OrderedLists::listedBy(entity);
    Held found;
    while (statement.step()) {
        const Stamp stamp{statement.columnInt(1), statement.columnText(2)};
        if (statement.columnInt(0) == 0) {
            found.made = stamp;
            found.version = statement.columnInt(3);
            if (listedBy)
                found.listed = {AttributeValues::fromStorage(listedBy->type, statement, 6), statement.columnText(7)};
        } else {
            found.buried = Tombstone{stamp, statement.column(4), statement.columnText(5)};
        }
    }
    return found;
}

// Remembers a delete with the later stamp and what is known of the object.
void bury(SqliteDatabase& db, const QString& entityName, const QUuid& id, const Tombstone& buried)
{
    Tombstone kept = buried;
    if (const auto held = tombstone(db, entityName, id)) {
        kept.stamp = qMax(held->stamp, buried.stamp);
        if (!held->identity.isNull())
            kept.identity = held->identity;
        if (kept.values.isEmpty())
            kept.values = held->values;
        if (kept.stamp == held->stamp && kept.identity == held->identity && kept.values == held->values)
            return;
    }
    SqliteStatement record(
        db,
        QStringLiteral("INSERT OR REPLACE INTO Z_TOMBSTONE"
                       " (Z_ENTITY, Z_OBJECT, Z_STAMP, Z_ORIGIN, Z_IDENTITY, Z_VALUES) VALUES (?, ?, ?, ?, ?, ?)"));
    record.bindAll({entityName, uuidText(id), kept.stamp.first, kept.stamp.second, kept.identity,
                    kept.values.isEmpty() ? QVariant() : QVariant(kept.values)});
    record.step();
}

// The stored value of the model's shared identity an entity's object carries, or null.
QVariant identityIn(const ManagedObjectModel& model, const EntityDescription& entity,
                    const QHash<QString, QVariant>& values)
{
    const auto& shared = model.sharedIdentity();
    const AttributeDescription* attribute = shared ? entity.attribute(*shared) : nullptr;
    const QVariant value = attribute ? values.value(*shared) : QVariant();
    return value.isValid() && !value.isNull() ? AttributeValues::toStorage(attribute->type, value) : QVariant();
}

// Every attribute of a row; empty when there is no such row.
QHash<QString, QVariant> rowValues(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                                   const QUuid& id)
{
    SqliteStatement row(db, tables.of(entity.name()).values);
    row.bind(1, uuidText(id));
    QHash<QString, QVariant> values;
    if (!row.step())
        return values;
    values.reserve(entity.attributes().size());
    int column = 0;
    for (const AttributeDescription& attribute : entity.attributes())
        values.insert(attribute.name, AttributeValues::fromStorage(attribute.type, row, column++));
    return values;
}

// The origin and the attributes' own stamps of a row; those written only by the insert have none.
struct RowStamps
{
    QString origin;
    QHash<QString, Stamp> fields;
};

RowStamps rowStamps(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement statement(
        db, QStringLiteral("SELECT Z_ORIGIN, Z_FIELDS FROM %1 WHERE Z_ID = ?").arg(SqliteStore::quoted(entityName)));
    statement.bind(1, uuidText(id));
    if (!statement.step())
        return {};
    const QString origin = statement.columnText(0);
    return {origin, decodeFieldStamps(statement.columnText(1), origin)};
}

// Values with the stamp of each: its own, or the one they were all written with.
struct Stamped
{
    QHash<QString, QVariant> values;
    QHash<QString, Stamp> stamps;
    Stamp otherwise;

    Stamp of(const QString& name) const { return stamps.value(name, otherwise); }
    // Takes what of other is newer.
    void take(const Stamped& other)
    {
        for (auto it = other.values.cbegin(); it != other.values.cend(); ++it) {
            if (other.of(it.key()) > of(it.key())) {
                values.insert(it.key(), it.value());
                stamps.insert(it.key(), other.of(it.key()));
            }
        }
    }
};

Stamped storedRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
                  const Stamp& rowMade)
{
    return {rowValues(db, tables, entity, id), rowStamps(db, entity.name(), id).fields, rowMade};
}

// A deleted row's values with their stamps, as its tombstone keeps them: a move of the object
// made before the delete, elsewhere, takes from there the edits it did not see.
QString storedValues(const EntityDescription& entity, const Stamped& row)
{
    QJsonObject fields;
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
        const Stamp stamp = row.of(it.key());
        fields.insert(it.key(),
                      QJsonArray{AttributeValues::toJson(entity.attribute(it.key())->type, it.value()),
                                 QString::number(stamp.first), stamp.second});
    }
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

Stamped fromStoredValues(const EntityDescription& entity, const QString& text)
{
    Stamped row{};
    const QJsonObject fields = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        const QJsonArray field = it.value().toArray();
        const AttributeDescription* attribute = entity.attribute(it.key());
        if (!attribute || field.size() != 3)
            continue;
        bool isNumber = false;
        const qint64 stamp = field.at(1).toString().toLongLong(&isNumber);
        const auto value = AttributeValues::fromJson(attribute->type, field.at(0));
        if (value && isNumber) {
            row.values.insert(it.key(), *value);
            row.stamps.insert(it.key(), {stamp, field.at(2).toString()});
        }
    }
    return row;
}

struct Buried
{
    std::shared_ptr<const EntityDescription> entity;
    QUuid id;
    Stamp deleted;
    QString values;
};

// The deleted objects but the one named that carried a stored value of the model's shared identity.
QList<Buried> buriedOf(SqliteDatabase& db, const ManagedObjectModel& model, const QVariant& identity,
                       const ManagedObjectID& except)
{
    QList<Buried> buried;
    if (identity.isNull())
        return buried;
    SqliteStatement statement(db,
                              QStringLiteral("SELECT Z_ENTITY, Z_OBJECT, Z_STAMP, Z_ORIGIN, Z_VALUES FROM Z_TOMBSTONE"
                                             " WHERE Z_IDENTITY = ?"));
    statement.bind(1, identity);
    while (statement.step()) {
        const auto entity = model.entity(statement.columnText(0));
        if (entity && (entity->name() != except.entityName || statement.columnUuid(1) != except.uuid))
            buried.append({entity,
                           statement.columnUuid(1),
                           {statement.columnInt(2), statement.columnText(3)},
                           statement.columnText(4)});
    }
    return buried;
}

// Writes the values and the row's field stamps, which the caller has read and brought up to date.
void writeValues(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                 const QHash<QString, QVariant>& values, qint64 version, const RowStamps& stamps, qint64 rowId = 0)
{
    // Built in one buffer, as every changed row writes one.
    QString sql;
    sql.reserve(64 + entity.name().size() + values.size() * 32);
    sql += QLatin1String("UPDATE ");
    SqliteStore::appendQuoted(sql, entity.name());
    sql += QLatin1String(" SET Z_OPT = ?, Z_FIELDS = ?");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        sql += QLatin1String(", ");
        SqliteStore::appendQuoted(sql, it.key());
        sql += QLatin1String(" = ?");
    }
    // A row just read is written at its number, without the index of the ids again.
    sql += rowId > 0 ? QLatin1String(" WHERE rowid = ?") : QLatin1String(" WHERE Z_ID = ?");
    SqliteStatement update(db, sql);
    int index = 1;
    update.bind(index++, version);
    update.bind(index++, encodeFieldStamps(stamps.fields, stamps.origin));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        update.bind(index++, AttributeValues::toStorage(entity.attribute(it.key())->type, it.value()));
    if (rowId > 0)
        update.bind(index, rowId);
    else
        update.bind(index, uuidText(id));
    update.step();
    if (OrderedLists::writesListing(entity, values))
        OrderedLists::tellDay(db, entity, rowId > 0 ? QVariant(rowId) : QVariant(uuidText(id)));
}

// A key tells a place in the list it was given in, and a change that writes a key writes
// what tells that list with it (see SaveMoves), stamped as it was where the list did not
// change. Where the newer key and the newer list value came from different sides and name
// different lists, the side with the newer key decides the list too: of two moves of one
// object the later wins, whether it took the object to another list or moved it within its
// own, and a time given within a list stays. The list value keeps the newer stamp of the two,
// so every side ends with the same. taken: what the row takes by stamps alone. Returns true
// where the stored list value stays against the newer one: it may have come from a third
// change since the newer key was given (a time within the list), which the other side cannot
// tell, so this store says it again.
bool keepKeyWithItsList(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, const Stamped& incoming,
                        const RowStamps& before, const Stamp& rowMade, QHash<QString, QVariant>& taken)
{
    const auto& order = entity.order();
    const AttributeDescription* listedBy = OrderedLists::listedBy(entity);
    if (!order || !order->key || !listedBy || !incoming.values.contains(listedBy->name))
        return false;
    const QString& key = *order->key;
    const QString& list = listedBy->name;
    const bool keyTaken = taken.contains(key);
    const bool listTaken = taken.contains(list);
    if (keyTaken == listTaken)
        return false;
    // The stored key is newer than the list incoming: its list stays.
    if (listTaken && !(before.fields.value(key, rowMade) > incoming.of(list)))
        return false;
    const std::optional<OrderedLists::Listing> stored = OrderedLists::storedListing(db, entity, id);
    if (!stored)
        return false;
    LocalDays days;
    const QVariant storedList = OrderedLists::listOf(entity, *stored, days);
    const QVariant incomingList = OrderedLists::listOf(
        entity, OrderedLists::listingAfter(entity, *stored, {{list, incoming.values.value(list)}}), days);
    if (OrderedLists::keyOf(storedList) == OrderedLists::keyOf(incomingList))
        return false;
    if (keyTaken) {
        taken.insert(list, incoming.values.value(list));
        return false;
    }
    taken.remove(list);
    return true;
}

// Writes onto a row, made at rowMade and at version, those of incoming's values (of an
// object of entity from) that are newer than the row's. Returns the values taken; sets
// version to the row's.
QHash<QString, QVariant> absorbInto(SqliteDatabase& db, const EntityDescription& from, const Stamped& incoming,
                                    const EntityDescription& entity, const QUuid& id, const Stamp& rowMade,
                                    qint64* version, bool* listKept = nullptr)
{
    RowStamps stamps = rowStamps(db, entity.name(), id);
    const RowStamps before = stamps;
    QHash<QString, QVariant> taken;
    for (auto it = incoming.values.cbegin(); it != incoming.values.cend(); ++it) {
        const AttributeDescription* source = from.attribute(it.key());
        const AttributeDescription* target = entity.attribute(it.key());
        if (!source || !target || source->type != target->type)
            continue;
        if (incoming.of(it.key()) > stamps.fields.value(it.key(), rowMade)) {
            taken.insert(it.key(), it.value());
            stamps.fields.insert(it.key(), incoming.of(it.key()));
        }
    }
    const bool kept = keepKeyWithItsList(db, entity, id, incoming, before, rowMade, taken);
    if (listKept)
        *listKept = kept;
    if (taken.isEmpty()) {
        // Only a stamp rose: no value changed, and the row's version stays.
        if (stamps.fields != before.fields)
            writeValues(db, entity, id, taken, *version, stamps);
        return taken;
    }
    *version += 1;
    writeValues(db, entity, id, taken, *version, stamps);
    return taken;
}

// As absorbInto, for a row not read yet, of another object of the same identity (where a
// move put it); nothing when there is no such row. A place was given among the neighbours in
// one list: it comes along only with that list, where the list comes along too, written or
// placed in later than where the move put the object; otherwise the object stands where the
// move put it.
QHash<QString, QVariant> absorb(SqliteDatabase& db, const Tables& tables, const EntityDescription& from,
                                const Stamped& incoming, const EntityDescription& entity, const QUuid& id,
                                qint64* version)
{
    const auto rowMade = made(db, tables, entity.name(), id, version);
    if (!rowMade)
        return {};
    const auto& order = entity.order();
    if (!order || !order->key)
        return absorbInto(db, from, incoming, entity, id, *rowMade, version);
    const AttributeDescription* listedBy = OrderedLists::listedBy(entity);
    const auto listComes = [&] {
        if (!listedBy || !incoming.values.contains(listedBy->name))
            return false;
        const Stamp moved = rowStamps(db, entity.name(), id).fields.value(listedBy->name, *rowMade);
        return incoming.of(listedBy->name) > moved
            || (incoming.values.contains(*order->key) && incoming.of(*order->key) > moved);
    };
    if (listComes())
        return absorbInto(db, from, incoming, entity, id, *rowMade, version);
    Stamped unplaced = incoming;
    unplaced.values.remove(order->attribute);
    unplaced.values.remove(*order->key);
    return absorbInto(db, from, unplaced, entity, id, *rowMade, version);
}

// An update can arrive before the insert of its object, when the two come from different
// installations' logs; it waits here for the insert, one row for the values of each stamp.
void park(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, const Stamped& update)
{
    QMap<Stamp, QJsonObject> byStamp;
    for (auto it = update.values.cbegin(); it != update.values.cend(); ++it)
        byStamp[update.of(it.key())].insert(it.key(),
                                            AttributeValues::toJson(entity.attribute(it.key())->type, it.value()));
    SqliteStatement statement(db, QStringLiteral("INSERT INTO Z_MIRROR_EARLY VALUES (?, ?, ?, ?, ?)"));
    for (auto it = byStamp.cbegin(); it != byStamp.cend(); ++it) {
        statement.reset();
        statement.bindAll({entity.name(), uuidText(id), it.key().first, it.key().second,
                           QString::fromUtf8(QJsonDocument(it.value()).toJson(QJsonDocument::Compact))});
        statement.step();
    }
}

// Takes the newer of the parked updates of an object being inserted into its values; false
// when none waited.
bool unpark(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id, Stamped& inserted)
{
    bool any = false;
    SqliteStatement parked(db,
                           QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_VALUES FROM Z_MIRROR_EARLY"
                                          " WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    parked.bindAll({entity.name(), uuidText(id)});
    while (parked.step()) {
        any = true;
        Stamped update{{}, {}, {parked.columnInt(0), parked.columnText(1)}};
        const QJsonObject json = QJsonDocument::fromJson(parked.columnText(2).toUtf8()).object();
        for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
            const AttributeDescription* attribute = entity.attribute(it.key());
            if (const auto value = attribute ? AttributeValues::fromJson(attribute->type, it.value()) : std::nullopt)
                update.values.insert(it.key(), *value);
        }
        inserted.take(update);
    }
    return any;
}

void dropParked(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement drop(db, QStringLiteral("DELETE FROM Z_MIRROR_EARLY WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    drop.bindAll({entityName, uuidText(id)});
    drop.step();
}

struct Holder
{
    std::shared_ptr<const EntityDescription> entity;
    QUuid id;
    Stamp made;
};

// The objects but the one named that carry a stored value of the model's shared identity.
QList<Holder> holdersOf(SqliteDatabase& db, const Tables& tables, const QVariant& identity,
                        const ManagedObjectID& except)
{
    QList<Holder> holders;
    if (identity.isNull() || tables.holders().isEmpty())
        return holders;
    const auto& entities = tables.model().entities();
    SqliteStatement rows(db, tables.holders());
    rows.bind(1, identity);
    while (rows.step()) {
        const auto& entity = entities.at(rows.columnInt(0));
        const QUuid id = rows.columnUuid(1);
        if (entity->name() != except.entityName || id != except.uuid)
            holders.append({entity, id, {rows.columnInt(2), rows.columnText(3)}});
    }
    return holders;
}

// Whether a delete and a move of one object are apart in time, told by their moments alone:
// a move's own delete carries the move's moment, and a store that sends the move again under
// another identity (a copy of it, or the store after taking a new identity) gives it another
// origin, which must not make the delete the later of the two.
bool deletedAfterMove(const Stamp& deleted, const Stamp& moved)
{
    return deleted.first > moved.first;
}

std::optional<Holder> newest(const QList<Holder>& holders)
{
    const auto found = std::max_element(holders.cbegin(), holders.cend(),
                                        [](const Holder& a, const Holder& b) { return a.made < b.made; });
    return found == holders.cend() ? std::nullopt : std::optional(*found);
}

// A change of an object that a move has put elsewhere since goes, field by field, to where
// the object is now; the change is left saying what was done there.
bool redirect(SqliteDatabase& db, const Tables& tables, const EntityDescription& from, const Stamped& incoming,
              const QVariant& identity, ObjectChange& change)
{
    const auto holder = newest(holdersOf(db, tables, identity, change.id));
    if (!holder)
        return false;
    qint64 version = 0;
    const QHash<QString, QVariant> taken = absorb(db, tables, from, incoming, *holder->entity, holder->id, &version);
    if (taken.isEmpty())
        return false;
    change = {{holder->entity->name(), holder->id}, PersistentHistoryChangeType::Update, taken, version};
    return true;
}

// Removes a holder of the object's identity that a change of the object put out of place.
void displace(SqliteDatabase& db, const Tables& tables, const Holder& holder, const Stamp& stamp,
              QList<ObjectChange>* displaced)
{
    remove(db, tables, *holder.entity, holder.id, stamp, true);
    displaced->append({{holder.entity->name(), holder.id}, PersistentHistoryChangeType::Delete, {}, 0});
}

// Moved here: the holders go, and the edits of the object where they were that this move did
// not see come along.
void moveInto(SqliteDatabase& db, const Tables& tables, const QList<Holder>& holders, const EntityDescription& entity,
              const QUuid& id, const Stamp& stamp, qint64* version, QList<ObjectChange>* displaced)
{
    for (const Holder& holder : holders) {
        absorb(db, tables, *holder.entity, storedRow(db, tables, *holder.entity, holder.id, holder.made), entity, id,
               version);
        displace(db, tables, holder, stamp, displaced);
    }
}

// The row of an object the store holds no row of, at version 1. buried: the object has a
// tombstone here, which goes.
void insertRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
               const QHash<QString, QVariant>& values, const Stamp& stamp, const QHash<QString, Stamp>& carried,
               bool buried)
{
    SqliteStatement insert(db, tables.of(entity.name()).insert);
    insert.bindAll({uuidText(id), stamp.first, stamp.second, encodeFieldStamps(carried, stamp.second)});
    int index = 5;
    for (const AttributeDescription& attribute : entity.attributes())
        insert.bind(index++, AttributeValues::toStorage(attribute.type, values.value(attribute.name)));
    insert.step();
    OrderedLists::tellDay(db, entity, qint64(sqlite3_last_insert_rowid(db.handle())));
    if (buried) {
        SqliteStatement clear(db, QStringLiteral("DELETE FROM Z_TOMBSTONE WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
        clear.bindAll({entity.name(), uuidText(id)});
        clear.step();
    }
}

} // namespace

std::optional<ManagedObjectID> movedTo(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                                       const QUuid& id)
{
    const Held object = held(db, tables, entity, id);
    if (object.made || !object.buried || object.buried->identity.isNull())
        return std::nullopt;
    const auto holder = newest(holdersOf(db, tables, object.buried->identity, {entity.name(), id}));
    if (!holder)
        return std::nullopt;
    return ManagedObjectID{holder->entity->name(), holder->id};
}

Tables::Tables(const ManagedObjectModel& model)
    : m_model(model)
{
    const auto& shared = model.sharedIdentity();
    QStringList holders;
    for (qsizetype place = 0; place < model.entities().size(); ++place) {
        const auto& entity = model.entities().at(place);
        const QString table = SqliteStore::quoted(entity->name());
        QStringList columns;
        for (const AttributeDescription& attribute : entity->attributes())
            columns.append(SqliteStore::quoted(attribute.name));
        Entity sql;
        sql.made = QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_OPT FROM %1 WHERE Z_ID = ?").arg(table);
        const auto column = [](const AttributeDescription* attribute) {
            return attribute ? SqliteStore::quoted(attribute->name) : QStringLiteral("NULL");
        };
        const QString listedBy = column(OrderedLists::listedBy(*entity));
        const QString zonedBy = column(OrderedLists::zonedBy(*entity));
        const QString stored =
            QStringLiteral("SELECT Z_OPT, Z_ORIGIN, Z_FIELDS, %2, rowid, %3 FROM %1").arg(table, listedBy, zonedBy);
        sql.stored = stored + QStringLiteral(" WHERE Z_ID = ?");
        sql.storedAt = stored + QStringLiteral(" WHERE rowid = ? AND Z_ID = ?");
        sql.held = QStringLiteral("SELECT 0, Z_STAMP, Z_ORIGIN, Z_OPT, NULL, NULL, %2, %3 FROM %1 WHERE Z_ID = ?1"
                                  " UNION ALL SELECT 1, Z_STAMP, Z_ORIGIN, NULL, Z_IDENTITY, Z_VALUES, NULL, NULL"
                                  " FROM Z_TOMBSTONE WHERE Z_ENTITY = ?2 AND Z_OBJECT = ?1")
                       .arg(table, listedBy, zonedBy);
        const QString listed = columns.join(QLatin1String(", "));
        sql.insert =
            QStringLiteral("INSERT INTO %1 (Z_ID, Z_OPT, Z_STAMP, Z_ORIGIN, Z_FIELDS%2) VALUES (?, 1, ?, ?, ?%3)")
                .arg(table, columns.isEmpty() ? QString() : QStringLiteral(", ") + listed,
                     QStringLiteral(", ?").repeated(columns.size()));
        sql.values = QStringLiteral("SELECT %1 FROM %2 WHERE Z_ID = ?").arg(listed, table);
        sql.remove = QStringLiteral("DELETE FROM %1 WHERE Z_ID = ?").arg(table);
        m_entities.insert(entity->name(), sql);
        if (shared && entity->attribute(*shared)) {
            holders.append(QStringLiteral("SELECT %1, Z_ID, Z_STAMP, Z_ORIGIN FROM %2 WHERE %3 = ?1")
                               .arg(QString::number(place), table, SqliteStore::quoted(*shared)));
        }
    }
    m_holders = holders.join(QLatin1String(" UNION ALL "));
}

qint64 insert(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const QHash<QString, Stamp>& carried)
{
    const Held object = held(db, tables, entity, id);
    if (object.made)
        return update(db, tables, entity, id, values, stamp);
    insertRow(db, tables, entity, id, values, stamp, carried, object.buried.has_value());
    return 1;
}

namespace {

std::optional<HeldRow> heldRowFrom(SqliteStatement& statement, const EntityDescription& entity)
{
    if (!statement.step())
        return std::nullopt;
    const AttributeDescription* listedBy = OrderedLists::listedBy(entity);
    return HeldRow{
        statement.columnInt(4),
        statement.columnInt(0),
        statement.columnText(1),
        statement.columnText(2),
        {listedBy ? AttributeValues::fromStorage(listedBy->type, statement, 3) : QVariant(), statement.columnText(5)}};
}

} // namespace

std::optional<HeldRow> heldRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                               const QUuid& id)
{
    SqliteStatement statement(db, tables.of(entity.name()).stored);
    statement.bind(1, uuidText(id));
    return heldRowFrom(statement, entity);
}

std::optional<HeldRow> heldRow(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity,
                               const QUuid& id, qint64 lastRowId)
{
    {
        SqliteStatement statement(db, tables.of(entity.name()).storedAt);
        statement.bindAll({lastRowId, uuidText(id)});
        if (auto row = heldRowFrom(statement, entity))
            return row;
    }
    return heldRow(db, tables, entity, id);
}

qint64 update(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const QSet<QString>& carried)
{
    const auto row = heldRow(db, tables, entity, id);
    return row ? update(db, entity, id, values, stamp, *row, carried) : 0;
}

qint64 update(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp, const HeldRow& row,
              const QSet<QString>& carried)
{
    RowStamps stamps{row.origin, decodeFieldStamps(row.fieldStamps, row.origin)};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!carried.contains(it.key()))
            stamps.fields.insert(it.key(), stamp);
    }
    writeValues(db, entity, id, values, row.version + 1, stamps, row.rowId);
    return row.version + 1;
}

std::optional<std::pair<QVariant, Stamp>> storedField(SqliteDatabase& db, const EntityDescription& entity,
                                                      const AttributeDescription& attribute, const QUuid& id)
{
    SqliteStatement row(db,
                        QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_FIELDS, %1 FROM %2 WHERE Z_ID = ?")
                            .arg(SqliteStore::quoted(attribute.name), SqliteStore::quoted(entity.name())));
    row.bind(1, uuidText(id));
    if (!row.step())
        return std::nullopt;
    const Stamp made{row.columnInt(0), row.columnText(1)};
    const Stamp stamp = decodeFieldStamps(row.columnText(2), made.second).value(attribute.name, made);
    return std::pair{AttributeValues::fromStorage(attribute.type, row, 3), stamp};
}

void remove(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, const QUuid& id,
            const Stamp& stamp, bool keepTombstone)
{
    // Kept with the tombstone, so that edits made before a move find the object where it went,
    // and a move made before the delete finds the edits made here.
    Tombstone buried{stamp, {}, {}};
    if (keepTombstone) {
        const auto rowMade = made(db, tables, entity.name(), id, nullptr);
        const Stamped row = storedRow(db, tables, entity, id, rowMade.value_or(stamp));
        buried.identity = identityIn(tables.model(), entity, row.values);
        if (!buried.identity.isNull())
            buried.values = storedValues(entity, row);
    }
    SqliteStatement remove(db, tables.of(entity.name()).remove);
    remove.bind(1, uuidText(id));
    remove.step();
    dropParked(db, entity.name(), id);
    if (keepTombstone)
        bury(db, entity.name(), id, buried);
}

QHash<QString, Stamp> movedStamps(SqliteDatabase& db, const Tables& tables, const ObjectChange& insert,
                                  const QSet<ManagedObjectID>& deleted)
{
    const ManagedObjectModel& model = tables.model();
    const auto entity = model.entity(insert.id.entityName);
    // Where the move puts the object, its list and its place there, is its own, also where the
    // list is the one the object was in: it decides against a move made meanwhile elsewhere.
    QSet<QString> placing;
    if (const auto& order = entity->order(); order && order->key) {
        placing = {order->attribute, *order->key};
        if (const AttributeDescription* listedBy = OrderedLists::listedBy(*entity))
            placing.insert(listedBy->name);
    }
    QHash<QString, Stamp> carried;
    const auto carry = [&](const EntityDescription& from, const Stamped& before) {
        for (auto it = insert.values.cbegin(); it != insert.values.cend(); ++it) {
            const AttributeDescription* source = from.attribute(it.key());
            const AttributeDescription* target = entity->attribute(it.key());
            if (!placing.contains(it.key()) && source && source->type == target->type
                && before.values.contains(it.key())
                && AttributeValues::compare(target->type, before.values.value(it.key()), it.value()) == 0)
                carried.insert(it.key(), before.of(it.key()));
        }
    };
    const QVariant identity = identityIn(model, *entity, insert.values);
    for (const Holder& holder : holdersOf(db, tables, identity, insert.id)) {
        if (deleted.contains({holder.entity->name(), holder.id}))
            carry(*holder.entity, storedRow(db, tables, *holder.entity, holder.id, holder.made));
    }
    for (const Buried& gone : buriedOf(db, model, identity, insert.id)) {
        // Deleted by a change that came in since the move read it: as it was then.
        if (deleted.contains({gone.entity->name(), gone.id}) && !gone.values.isEmpty())
            carry(*gone.entity, fromStoredValues(*gone.entity, gone.values));
    }
    return carried;
}

QList<ObjectChange> takeOver(SqliteDatabase& db, const Tables& tables, ObjectChange& insert, const Stamp& stamp,
                             const QSet<ManagedObjectID>& deleted)
{
    const auto entity = tables.model().entity(insert.id.entityName);
    QList<Holder> holders = holdersOf(db, tables, identityIn(tables.model(), *entity, insert.values), insert.id);
    holders.removeIf([&](const Holder& holder) { return deleted.contains({holder.entity->name(), holder.id}); });
    QList<ObjectChange> displaced;
    if (holders.isEmpty())
        return displaced;
    moveInto(db, tables, holders, *entity, insert.id.uuid, stamp, &insert.version, &displaced);
    insert.values = rowValues(db, tables, *entity, insert.id.uuid);
    return displaced;
}

bool merge(SqliteDatabase& db, const Tables& tables, const EntityDescription& entity, ObjectChange& change,
           const Stamp& stamp, const QHash<QString, Stamp>& carried, QList<ObjectChange>* displaced, Listed* listed)
{
    const ManagedObjectModel& model = tables.model();
    const QString& entityName = change.id.entityName;
    const QUuid& id = change.id.uuid;
    const Held object = held(db, tables, entity, id);
    const std::optional<Stamp>& rowMade = object.made;
    qint64 version = object.version;
    // The row's list value after the merge, where the merge writes or removes it; otherwise it
    // stays as it was.
    const auto leaves = [&](const std::optional<OrderedLists::Listing>& after) {
        if (listed)
            listed->after = after;
    };
    if (listed) {
        listed->before = rowMade ? std::optional(object.listed) : std::nullopt;
        listed->after = listed->before;
    }
    if (change.type == PersistentHistoryChangeType::Delete) {
        // A delete that saw the row made removes it; one older than the row's insert is
        // about an earlier life of the object.
        const bool removes = rowMade && stamp > *rowMade;
        // The object's identity as the row, its tombstone or else the delete itself tells it.
        QVariant identity;
        if (rowMade)
            identity = identityIn(model, entity, rowValues(db, tables, entity, id));
        else if (object.buried)
            identity = object.buried->identity;
        if (identity.isNull() && model.sharedIdentity())
            identity = identityIn(model, entity, {{*model.sharedIdentity(), change.identity}});
        if (!rowMade) {
            bury(db, entityName, id, {stamp, identity, {}});
        } else if (removes) {
            remove(db, tables, entity, id, stamp, true);
            leaves(std::nullopt);
        }
        // The object as moved elsewhere before the delete, by a move the delete did not see,
        // goes with it: of a delete and a move, the later wins.
        for (const Holder& holder : holdersOf(db, tables, identity, change.id)) {
            if (deletedAfterMove(stamp, holder.made))
                displace(db, tables, holder, stamp, displaced);
        }
        return removes;
    }
    Stamped incoming{change.values, carried, stamp};
    if (rowMade) {
        // Written field by field where newer; an insert over a row already there included.
        const QHash<QString, QVariant> taken =
            absorbInto(db, entity, incoming, entity, id, *rowMade, &version, listed ? &listed->kept : nullptr);
        if (taken.isEmpty())
            return false;
        if (OrderedLists::writesListing(entity, taken))
            leaves(OrderedLists::listingAfter(entity, object.listed, taken));
        change = {change.id, PersistentHistoryChangeType::Update, taken, version};
        return true;
    }
    const std::optional<Tombstone>& deleted = object.buried;
    if (change.type == PersistentHistoryChangeType::Update) {
        // Waits for the insert when the object was never seen here: its delete may have
        // come first, and the insert says where a move put it.
        const bool unseen = !deleted
            || (deleted->identity.isNull() && model.sharedIdentity() && entity.attribute(*model.sharedIdentity()));
        if (unseen) {
            park(db, entity, id, incoming);
            return false;
        }
        return redirect(db, tables, entity, incoming, deleted->identity, change);
    }
    const QVariant identity = identityIn(model, entity, change.values);
    if (unpark(db, entity, id, incoming))
        dropParked(db, entityName, id);
    const QList<Holder> holders = holdersOf(db, tables, identity, change.id);
    const auto later = newest(holders);
    const QList<Buried> buried = buriedOf(db, model, identity, change.id);
    const bool laterDelete = std::any_of(buried.cbegin(), buried.cend(),
                                         [&](const Buried& gone) { return deletedAfterMove(gone.deleted, stamp); });
    if ((deleted && deleted->stamp >= stamp) || (later && later->made > stamp) || laterDelete) {
        // Deleted since, here or where a move had put it, or a later move put the object
        // elsewhere: what of it is newer goes where it is, if anywhere.
        bury(db, entityName, id, {stamp, identity, {}});
        return redirect(db, tables, entity, incoming, identity, change);
    }
    // Stamps equal to the row's go without saying; most often there are none, and the
    // stamps are not copied.
    QHash<QString, Stamp> own = incoming.stamps;
    if (std::find(own.cbegin(), own.cend(), stamp) != own.cend())
        own.removeIf([&](const auto& field) { return field.value() == stamp; });
    insertRow(db, tables, entity, id, incoming.values, stamp, own, deleted.has_value());
    change.version = 1;
    moveInto(db, tables, holders, entity, id, stamp, &change.version, displaced);
    for (const Buried& gone : buried) {
        // Deleted before this move, where the move did not see it: its edits come along too.
        if (!gone.values.isEmpty())
            absorb(db, tables, *gone.entity, fromStoredValues(*gone.entity, gone.values), entity, id, &change.version);
    }
    change.values = rowValues(db, tables, entity, id);
    leaves(OrderedLists::listingIn(entity, change.values));
    return true;
}

StateReader::StateReader(const ManagedObjectModel& model, qint64 keptFrom)
    : m_model(model)
    , m_keptFrom(keptFrom)
{
}

bool StateReader::readPiece(SqliteDatabase& db, qsizetype count, const std::function<void(StampedChange&&)>& each)
{
    const auto& entities = m_model.entities();
    qsizetype given = 0;
    // Each piece goes on past the id it ended at: an id is a row's key, so this is a seek.
    while (m_entity < entities.size() && given < count) {
        const auto& entity = entities.at(m_entity);
        QStringList columns{QStringLiteral("Z_ID"), QStringLiteral("Z_STAMP"), QStringLiteral("Z_ORIGIN"),
                            QStringLiteral("Z_FIELDS")};
        for (const AttributeDescription& attribute : entity->attributes())
            columns.append(SqliteStore::quoted(attribute.name));
        SqliteStatement rows(db,
                             QStringLiteral("SELECT %1 FROM %2 WHERE Z_ID > ? ORDER BY Z_ID LIMIT ?")
                                 .arg(columns.join(QLatin1String(", ")), SqliteStore::quoted(entity->name())));
        rows.bindAll({m_afterId, qint64(count - given)});
        // Rows with values kept of attributes the model does not know get them after the
        // piece is read, which then holds its rows.
        if (m_entityWithKept != m_entity)
            m_entityHasKept = KeptValues::anyOf(db, entity->name());
        m_entityWithKept = m_entity;
        const QString pieceAfter = m_afterId;
        QList<StampedChange> held;
        qsizetype read = 0;
        while (rows.step()) {
            ++read;
            m_afterId = rows.columnText(0);
            const ManagedObjectID id{entity->name(), QUuid::fromString(m_afterId)};
            StampedChange row{{id, PersistentHistoryChangeType::Insert, {}, 0},
                              {rows.columnInt(1), rows.columnText(2)},
                              decodeFieldStamps(rows.columnText(3), rows.columnText(2))};
            int column = 4;
            for (const AttributeDescription& attribute : entity->attributes())
                row.change.values.insert(attribute.name, AttributeValues::fromStorage(attribute.type, rows, column++));
            if (m_entityHasKept)
                held.append(std::move(row));
            else
                each(std::move(row));
        }
        if (!held.isEmpty()) {
            const auto kept = KeptValues::between(db, entity->name(), pieceAfter, m_afterId);
            for (StampedChange& row : held) {
                for (const KeptValues::Value& value : kept.value(AttributeValues::uuidText(row.change.id.uuid))) {
                    // A value of an attribute the model has gained since is the row's.
                    if (entity->attribute(value.name))
                        continue;
                    row.change.values.insert(value.name, QVariant(value.value));
                    row.fields.insert(value.name, value.stamp);
                }
                each(std::move(row));
            }
        }
        given += read;
        if (given < count) {
            ++m_entity;
            m_afterId.clear();
        }
    }
    if (given == count)
        return true;
    SqliteStatement tombstones(
        db,
        QStringLiteral("SELECT Z_ENTITY, Z_OBJECT, Z_STAMP, Z_ORIGIN, Z_IDENTITY FROM Z_TOMBSTONE"
                       " WHERE Z_STAMP >= ? AND (Z_ENTITY, Z_OBJECT) > (?, ?) ORDER BY Z_ENTITY, Z_OBJECT LIMIT ?"));
    tombstones.bindAll({m_keptFrom, m_afterEntity, m_afterId, qint64(count - given)});
    const auto& shared = m_model.sharedIdentity();
    while (tombstones.step()) {
        ++given;
        m_afterEntity = tombstones.columnText(0);
        m_afterId = tombstones.columnText(1);
        const auto entity = m_model.entity(m_afterEntity);
        const QUuid id = QUuid::fromString(m_afterId);
        if (!entity || id.isNull())
            continue;
        StampedChange buried{{{entity->name(), id}, PersistentHistoryChangeType::Delete, {}, 0},
                             {tombstones.columnInt(2), tombstones.columnText(3)},
                             {}};
        if (const AttributeDescription* identity = shared ? entity->attribute(*shared) : nullptr)
            buried.change.identity = AttributeValues::fromStorage(identity->type, tombstones, 4);
        each(std::move(buried));
    }
    return given == count;
}

QVariant encodeFieldStamps(const QHash<QString, Stamp>& stamps, const QString& rowOrigin)
{
    if (stamps.isEmpty())
        return {};
    QStringList names = stamps.keys();
    names.sort();
    // Written in one buffer: every changed row writes its stamps anew.
    QString text;
    text.reserve(names.size() * 48);
    for (const QString& name : std::as_const(names)) {
        const Stamp& stamp = *stamps.constFind(name);
        if (!text.isEmpty())
            text += QLatin1Char(';');
        text += name;
        text += QLatin1Char(':');
        text += QString::number(stamp.first);
        if (stamp.second != rowOrigin) {
            text += QLatin1Char(':');
            text += stamp.second;
        }
    }
    return text;
}

QHash<QString, Stamp> decodeFieldStamps(const QString& text, const QString& rowOrigin)
{
    QHash<QString, Stamp> stamps;
    // Read in place: every changed row reads its stamps before writing them anew.
    for (const QStringView entry : QStringView(text).tokenize(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype nameEnd = entry.indexOf(QLatin1Char(':'));
        if (nameEnd < 0)
            continue;
        QStringView rest = entry.sliced(nameEnd + 1);
        const qsizetype stampEnd = rest.indexOf(QLatin1Char(':'));
        const QStringView origin = stampEnd < 0 ? QStringView() : rest.sliced(stampEnd + 1);
        if (origin.contains(QLatin1Char(':')))
            continue;
        bool isNumber = false;
        const qint64 stamp = (stampEnd < 0 ? rest : rest.first(stampEnd)).toLongLong(&isNumber);
        if (isNumber)
            stamps.insert(entry.first(nameEnd).toString(), {stamp, stampEnd < 0 ? rowOrigin : origin.toString()});
    }
    return stamps;
}

void moveFieldStampsIntoRows(SqliteDatabase& db, const ManagedObjectModel& model)
{
    SqliteStatement old(db,
                        QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'Z_FIELD_STAMP'"));
    if (!old.step())
        return;
    old.reset();
    for (const auto& entity : model.entities()) {
        const QString table = SqliteStore::quoted(entity->name());
        // Stamps of objects without a row (deleted ones) go: a tombstone keeps its own.
        SqliteStatement fields(
            db,
            QStringLiteral("SELECT f.Z_OBJECT, f.Z_ATTRIBUTE, f.Z_STAMP, f.Z_ORIGIN, t.Z_ORIGIN FROM Z_FIELD_STAMP f"
                           " JOIN %1 t ON t.Z_ID = f.Z_OBJECT WHERE f.Z_ENTITY = ? ORDER BY f.Z_OBJECT")
                .arg(table));
        fields.bind(1, entity->name());
        SqliteStatement write(db, QStringLiteral("UPDATE %1 SET Z_FIELDS = ? WHERE Z_ID = ?").arg(table));
        QString object;
        RowStamps row;
        const auto flush = [&] {
            if (object.isEmpty())
                return;
            write.reset();
            write.bindAll({encodeFieldStamps(row.fields, row.origin), object});
            write.step();
        };
        while (fields.step()) {
            if (fields.columnText(0) != object) {
                flush();
                object = fields.columnText(0);
                row = {fields.columnText(4), {}};
            }
            row.fields.insert(fields.columnText(1), {fields.columnInt(2), fields.columnText(3)});
        }
        flush();
    }
    db.exec(QStringLiteral("DROP TABLE Z_FIELD_STAMP"));
}

// Calls visit on the field stamps of every row that has any; stores what it leaves of them when
// it returns true.
template<typename Visit>
void visitFieldStamps(SqliteDatabase& db, const ManagedObjectModel& model, Visit visit)
{
    for (const auto& entity : model.entities()) {
        const QString table = SqliteStore::quoted(entity->name());
        SqliteStatement rows(
            db, QStringLiteral("SELECT Z_ID, Z_ORIGIN, Z_FIELDS FROM %1 WHERE Z_FIELDS IS NOT NULL").arg(table));
        SqliteStatement write(db, QStringLiteral("UPDATE %1 SET Z_FIELDS = ? WHERE Z_ID = ?").arg(table));
        while (rows.step()) {
            RowStamps row{rows.columnText(1), decodeFieldStamps(rows.columnText(2), rows.columnText(1))};
            if (!visit(row.fields))
                continue;
            write.reset();
            write.bindAll({encodeFieldStamps(row.fields, row.origin), rows.columnText(0)});
            write.step();
        }
    }
}

void convertWallTimeStamps(SqliteDatabase& db, const ManagedObjectModel& model)
{
    QStringList tables{QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_MIRROR_EARLY")};
    for (const auto& entity : model.entities())
        tables.append(SqliteStore::quoted(entity->name()));
    for (const QString& table : std::as_const(tables))
        db.exec(QStringLiteral("UPDATE %1 SET Z_STAMP = Z_STAMP * %2")
                    .arg(table)
                    .arg(qint64(1) << HybridClock::counterBits));
    visitFieldStamps(db, model, [](QHash<QString, Stamp>& fields) {
        for (Stamp& stamp : fields)
            stamp.first *= qint64(1) << HybridClock::counterBits;
        return true;
    });
}

qint64 newest(SqliteDatabase& db, const ManagedObjectModel& model)
{
    QStringList tables{QStringLiteral("Z_TOMBSTONE")};
    for (const auto& entity : model.entities())
        tables.append(SqliteStore::quoted(entity->name()));
    qint64 result = 0;
    for (const QString& table : std::as_const(tables)) {
        SqliteStatement statement(db, QStringLiteral("SELECT IFNULL(MAX(Z_STAMP), 0) FROM %1").arg(table));
        if (statement.step())
            result = qMax(result, statement.columnInt(0));
    }
    visitFieldStamps(db, model, [&result](const QHash<QString, Stamp>& fields) {
        for (const Stamp& stamp : fields)
            result = qMax(result, stamp.first);
        return false;
    });
    return result;
}

} // namespace Platform::StampedRows
