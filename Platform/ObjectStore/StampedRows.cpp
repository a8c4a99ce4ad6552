#include "StampedRows.h"
#include "AttributeValues.h"
#include "Sqlite.h"
#include "SqliteStore.h"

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
    SqliteStatement field(db, QStringLiteral("INSERT OR REPLACE INTO Z_FIELD_STAMP VALUES (?, ?, ?, ?, ?)"));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        field.reset();
        field.bindAll({entity.name(), uuidText(id), it.key(), stamp.first, stamp.second});
        field.step();
    }
    return version + 1;
}

void remove(SqliteDatabase& db, const QString& entityName, const QUuid& id, const Stamp& stamp, bool keepTombstone)
{
    SqliteStatement remove(db, QStringLiteral("DELETE FROM %1 WHERE Z_ID = ?").arg(SqliteStore::quoted(entityName)));
    remove.bind(1, uuidText(id));
    remove.step();
    dropFieldStamps(db, entityName, id);
    if (!keepTombstone)
        return;
    if (const auto held = tombstone(db, entityName, id); held && *held >= stamp)
        return;
    SqliteStatement record(db, QStringLiteral("INSERT OR REPLACE INTO Z_TOMBSTONE VALUES (?, ?, ?, ?)"));
    record.bindAll({entityName, uuidText(id), stamp.first, stamp.second});
    record.step();
}

bool merge(SqliteDatabase& db, const EntityDescription& entity, ObjectChange& change, const Stamp& stamp)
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
        if (change.type == PersistentHistoryChangeType::Update || (deleted && *deleted >= stamp))
            return false;
        change.version = insert(db, entity, id, change.values, stamp);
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
    QStringList tables{QStringLiteral("Z_TOMBSTONE"), QStringLiteral("Z_FIELD_STAMP")};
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
