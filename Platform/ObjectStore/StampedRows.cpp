#include "StampedRows.h"
#include "AttributeValues.h"
#include "Sqlite.h"
#include "SqliteStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace Platform::StampedRows {

namespace {

using AttributeValues::uuidText;

std::optional<Stamp> stampOf(SqliteStatement& statement)
{
    if (!statement.step())
        return std::nullopt;
    return Stamp{statement.columnInt(0), statement.columnText(1)};
}

std::optional<Stamp> made(SqliteDatabase& db, const QString& entityName, const QUuid& id, qint64* version)
{
    SqliteStatement row(db, QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_OPT FROM %1 WHERE Z_ID = ?")
                                .arg(SqliteStore::quoted(entityName)));
    row.bind(1, uuidText(id));
    auto stamp = stampOf(row);
    if (stamp && version)
        *version = row.columnInt(2);
    return stamp;
}

std::optional<Stamp> tombstone(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement statement(db, QStringLiteral("SELECT Z_STAMP, Z_ORIGIN FROM Z_TOMBSTONE WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    statement.bindAll({entityName, uuidText(id)});
    return stampOf(statement);
}

// The attributes' own stamps; those written only by the insert have none.
QHash<QString, Stamp> fieldStamps(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement statement(db, QStringLiteral("SELECT Z_ATTRIBUTE, Z_STAMP, Z_ORIGIN FROM Z_FIELD_STAMP"
                                                 " WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    statement.bindAll({entityName, uuidText(id)});
    QHash<QString, Stamp> stamps;
    while (statement.step())
        stamps.insert(statement.columnText(0), {statement.columnInt(1), statement.columnText(2)});
    return stamps;
}

void writeValues(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                 const QHash<QString, QVariant>& values, qint64 version)
{
    QStringList assignments{QStringLiteral("Z_OPT = ?")};
    QVariantList bindings{version};
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        assignments.append(SqliteStore::quoted(it.key()) + QStringLiteral(" = ?"));
        bindings.append(AttributeValues::toStorage(entity.attribute(it.key())->type, it.value()));
    }
    bindings.append(uuidText(id));
    SqliteStatement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE Z_ID = ?")
                                   .arg(SqliteStore::quoted(entity.name()), assignments.join(QLatin1String(", "))));
    update.bindAll(bindings);
    update.step();
}

void dropFieldStamps(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement drop(db, QStringLiteral("DELETE FROM Z_FIELD_STAMP WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    drop.bindAll({entityName, uuidText(id)});
    drop.step();
}

void writeFieldStamps(SqliteDatabase& db, const QString& entityName, const QUuid& id, const QHash<QString, Stamp>& stamps)
{
    SqliteStatement field(db, QStringLiteral("INSERT OR REPLACE INTO Z_FIELD_STAMP VALUES (?, ?, ?, ?, ?)"));
    for (auto it = stamps.cbegin(); it != stamps.cend(); ++it) {
        field.reset();
        field.bindAll({entityName, uuidText(id), it.key(), it->first, it->second});
        field.step();
    }
}

// An update can arrive before the insert of its object, when the two come from different
// installations' logs; it waits here for the insert.
void park(SqliteDatabase& db, const EntityDescription& entity, const ObjectChange& change, const Stamp& stamp)
{
    QJsonObject values;
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it)
        values.insert(it.key(), AttributeValues::toJson(entity.attribute(it.key())->type, it.value()));
    SqliteStatement statement(db, QStringLiteral("INSERT INTO Z_MIRROR_EARLY VALUES (?, ?, ?, ?, ?)"));
    statement.bindAll({entity.name(), uuidText(change.id.uuid), stamp.first, stamp.second,
                       QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact))});
    statement.step();
}

// Takes the parked updates of an object being inserted at insertStamp into its values,
// returning the stamps of the attributes they won.
QHash<QString, Stamp> unpark(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
                             const Stamp& insertStamp, QHash<QString, QVariant>& values)
{
    QHash<QString, Stamp> stamps;
    SqliteStatement parked(db, QStringLiteral("SELECT Z_STAMP, Z_ORIGIN, Z_VALUES FROM Z_MIRROR_EARLY"
                                              " WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    parked.bindAll({entity.name(), uuidText(id)});
    while (parked.step()) {
        const Stamp stamp{parked.columnInt(0), parked.columnText(1)};
        const QJsonObject json = QJsonDocument::fromJson(parked.columnText(2).toUtf8()).object();
        for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
            const AttributeDescription* attribute = entity.attribute(it.key());
            const auto value = attribute ? AttributeValues::fromJson(attribute->type, it.value()) : std::nullopt;
            if (value && stamp > stamps.value(it.key(), insertStamp)) {
                values.insert(it.key(), *value);
                stamps.insert(it.key(), stamp);
            }
        }
    }
    return stamps;
}

void dropParked(SqliteDatabase& db, const QString& entityName, const QUuid& id)
{
    SqliteStatement drop(db, QStringLiteral("DELETE FROM Z_MIRROR_EARLY WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    drop.bindAll({entityName, uuidText(id)});
    drop.step();
}

struct Holder
{
    QString entityName;
    QUuid id;
    Stamp made;
};

// The other objects that carry the same value of the model's shared identity.
QList<Holder> sameIdentity(SqliteDatabase& db, const ManagedObjectModel& model, const ObjectChange& change)
{
    QList<Holder> holders;
    const auto& shared = model.sharedIdentity();
    const QVariant value = shared ? change.values.value(*shared) : QVariant();
    if (!value.isValid() || value.isNull())
        return holders;
    for (const auto& entity : model.entities()) {
        if (!entity->attribute(*shared))
            continue;
        SqliteStatement rows(db, QStringLiteral("SELECT Z_ID, Z_STAMP, Z_ORIGIN FROM %1 WHERE %2 = ?")
                                     .arg(SqliteStore::quoted(entity->name()), SqliteStore::quoted(*shared)));
        rows.bind(1, AttributeValues::toStorage(AttributeType::UUID, value));
        while (rows.step()) {
            const QUuid id = rows.columnUuid(0);
            if (entity->name() != change.id.entityName || id != change.id.uuid)
                holders.append({entity->name(), id, {rows.columnInt(1), rows.columnText(2)}});
        }
    }
    return holders;
}

} // namespace

qint64 insert(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp)
{
    qint64 version = 0;
    if (made(db, entity.name(), id, &version))
        return update(db, entity, id, values, stamp);
    SqliteStatement insert(db, QStringLiteral("INSERT INTO %1 (Z_ID, Z_OPT, Z_STAMP, Z_ORIGIN) VALUES (?, 1, ?, ?)")
                                   .arg(SqliteStore::quoted(entity.name())));
    insert.bindAll({uuidText(id), stamp.first, stamp.second});
    insert.step();
    writeValues(db, entity, id, values, 1);
    dropFieldStamps(db, entity.name(), id);
    SqliteStatement clear(db, QStringLiteral("DELETE FROM Z_TOMBSTONE WHERE Z_ENTITY = ? AND Z_OBJECT = ?"));
    clear.bindAll({entity.name(), uuidText(id)});
    clear.step();
    return 1;
}

qint64 update(SqliteDatabase& db, const EntityDescription& entity, const QUuid& id,
              const QHash<QString, QVariant>& values, const Stamp& stamp)
{
    qint64 version = 0;
    if (!made(db, entity.name(), id, &version))
        return 0;
    writeValues(db, entity, id, values, version + 1);
    QHash<QString, Stamp> stamps;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        stamps.insert(it.key(), stamp);
    writeFieldStamps(db, entity.name(), id, stamps);
    return version + 1;
}

void remove(SqliteDatabase& db, const QString& entityName, const QUuid& id, const Stamp& stamp, bool keepTombstone)
{
    SqliteStatement remove(db, QStringLiteral("DELETE FROM %1 WHERE Z_ID = ?").arg(SqliteStore::quoted(entityName)));
    remove.bind(1, uuidText(id));
    remove.step();
    dropFieldStamps(db, entityName, id);
    dropParked(db, entityName, id);
    if (!keepTombstone)
        return;
    if (const auto held = tombstone(db, entityName, id); held && *held >= stamp)
        return;
    SqliteStatement record(db, QStringLiteral("INSERT OR REPLACE INTO Z_TOMBSTONE VALUES (?, ?, ?, ?)"));
    record.bindAll({entityName, uuidText(id), stamp.first, stamp.second});
    record.step();
}

bool merge(SqliteDatabase& db, const ManagedObjectModel& model, const EntityDescription& entity, ObjectChange& change,
           const Stamp& stamp, QList<ObjectChange>* displaced)
{
    const QString& entityName = change.id.entityName;
    const QUuid& id = change.id.uuid;
    const auto rowMade = made(db, entityName, id, nullptr);
    if (change.type == PersistentHistoryChangeType::Delete) {
        // A delete that saw the row made removes it; one older than the row's insert is
        // about an earlier life of the object.
        const bool removes = rowMade && stamp > *rowMade;
        if (!rowMade || removes)
            remove(db, entityName, id, stamp, true);
        return removes;
    }
    if (!rowMade) {
        const auto deleted = tombstone(db, entityName, id);
        if (change.type == PersistentHistoryChangeType::Update && !deleted)
            park(db, entity, change, stamp);
        if (change.type == PersistentHistoryChangeType::Update || (deleted && *deleted >= stamp))
            return false;
        const QList<Holder> holders = sameIdentity(db, model, change);
        if (std::any_of(holders.cbegin(), holders.cend(), [&](const Holder& holder) { return holder.made > stamp; })) {
            remove(db, entityName, id, stamp, true); // a later move put the object elsewhere
            return false;
        }
        for (const Holder& holder : holders) {
            remove(db, holder.entityName, holder.id, stamp, true);
            displaced->append({{holder.entityName, holder.id}, PersistentHistoryChangeType::Delete, {}, 0});
        }
        const QHash<QString, Stamp> stamps = unpark(db, entity, id, stamp, change.values);
        change.version = insert(db, entity, id, change.values, stamp);
        writeFieldStamps(db, entityName, id, stamps);
        dropParked(db, entityName, id);
        return true;
    }
    const QHash<QString, Stamp> stamps = fieldStamps(db, entityName, id);
    QHash<QString, QVariant> taken;
    for (auto it = change.values.cbegin(); it != change.values.cend(); ++it) {
        if (stamp > stamps.value(it.key(), *rowMade))
            taken.insert(it.key(), it.value());
    }
    if (taken.isEmpty())
        return false;
    change.type = PersistentHistoryChangeType::Update;
    change.values = taken;
    change.version = update(db, entity, id, taken, stamp);
    return true;
}

void convertWallTimeStamps(SqliteDatabase& db, const ManagedObjectModel& model)
{
    QStringList tables{QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_FIELD_STAMP"), QStringLiteral("Z_MIRROR_EARLY")};
    for (const auto& entity : model.entities())
        tables.append(SqliteStore::quoted(entity->name()));
    for (const QString& table : std::as_const(tables))
        db.exec(QStringLiteral("UPDATE %1 SET Z_STAMP = Z_STAMP * %2").arg(table).arg(qint64(1) << HybridClock::counterBits));
}

qint64 newest(SqliteDatabase& db, const ManagedObjectModel& model)
{
    QStringList tables{QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_FIELD_STAMP")};
    for (const auto& entity : model.entities())
        tables.append(SqliteStore::quoted(entity->name()));
    qint64 result = 0;
    for (const QString& table : std::as_const(tables)) {
        SqliteStatement statement(db, QStringLiteral("SELECT IFNULL(MAX(Z_STAMP), 0) FROM %1").arg(table));
        if (statement.step())
            result = qMax(result, statement.columnInt(0));
    }
    return result;
}

} // namespace Platform::StampedRows
