#include "CloudMirror.h"
#include "AttributeValues.h"
#include "ObjectStoreError.h"
#include "PersistentStoreCoordinator.h"
#include "PrivateFiles.h"
#include "SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <unistd.h>

namespace Platform {

namespace {

const QString logSuffix = QStringLiteral(".jsonl");

struct LogChange
{
    ObjectChange change;
    qint64 stamp = 0;
};

// A change line's change, or none when it does not fit the model (damaged or foreign input).
std::optional<LogChange> changeFromJson(const ManagedObjectModel& model, const QJsonObject& json)
{
    const auto entity = model.entity(json.value(QLatin1String("entity")).toString());
    const QUuid id = QUuid::fromString(json.value(QLatin1String("id")).toString());
    bool isNumber = false;
    const qint64 stamp = json.value(QLatin1String("stamp")).toString().toLongLong(&isNumber);
    const QString type = json.value(QLatin1String("type")).toString();
    if (!entity || id.isNull() || !isNumber)
        return std::nullopt;
    LogChange result{{{entity->name(), id}, PersistentHistoryChangeType::Delete, {}, 0}, stamp};
    if (type == QLatin1String("delete"))
        return result;
    if (type != QLatin1String("insert") && type != QLatin1String("update"))
        return std::nullopt;
    result.change.type = PersistentHistoryChangeType::Update;
    const QJsonObject values = json.value(QLatin1String("values")).toObject();
    for (const AttributeDescription& attribute : entity->attributes()) {
        const auto value = AttributeValues::fromJson(attribute.type, values.value(attribute.name));
        if (!value)
            return std::nullopt;
        result.change.values.insert(attribute.name, *value);
    }
    return result;
}

} // namespace

CloudMirror::CloudMirror(std::shared_ptr<SqliteStore> store, QString folder)
    : m_store(std::move(store)), m_folder(std::move(folder))
{
}

QString CloudMirror::logPath(const QString& storeIdentifier) const
{
    return QDir(m_folder).filePath(storeIdentifier + logSuffix);
}

void CloudMirror::exportChanges()
{
    QByteArray lines;
    qint64 last = 0;
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteStatement pending(m_store->database(), QStringLiteral("SELECT Z_SEQ, Z_PAYLOAD FROM Z_MIRROR_OUTBOX ORDER BY Z_SEQ"));
        while (pending.step()) {
            last = pending.columnInt(0);
            const QJsonObject line{{QStringLiteral("seq"), QString::number(last)},
                                   {QStringLiteral("origin"), m_store->identifier()},
                                   {QStringLiteral("changes"), QJsonDocument::fromJson(pending.columnText(1).toUtf8()).array()}};
            lines += QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
        }
    }
    if (lines.isEmpty())
        return;
    // Only the store's monitor exports, one export at a time, so the log has this one
    // writer; it is written and synced without the store's lock, which every save and
    // fetch of the contexts would otherwise wait for.
    PrivateFiles::makeFolder(m_folder);
    QFile log(logPath(m_store->identifier()));
    if (!log.open(QIODevice::Append) || !PrivateFiles::restrict(log) || log.write(lines) != lines.size() || !log.flush() || ::fsync(log.handle()) != 0)
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed, QStringLiteral("Cannot write the change log %1").arg(log.fileName()));
    // Should the program stop before this, the lines are written again and skipped by
    // their numbers on import.
    QMutexLocker locker(&m_store->mutex());
    SqliteStatement done(m_store->database(), QStringLiteral("DELETE FROM Z_MIRROR_OUTBOX WHERE Z_SEQ <= ?"));
    done.bind(1, last);
    done.step();
}

SavedChanges CloudMirror::importChanges(const QDateTime& now)
{
    QMutexLocker locker(&m_store->mutex());
    SqliteDatabase& db = m_store->database();
    const ManagedObjectModel& model = m_store->model();
    SqliteTransaction transaction(db);
    SavedChanges applied;
    const QStringList logs = QDir(m_folder).entryList({QLatin1Char('*') + logSuffix}, QDir::Files);
    for (const QString& name : logs) {
        const QString origin = name.chopped(logSuffix.size());
        if (origin == m_store->identifier() || QUuid::fromString(origin).isNull())
            continue;
        SqliteStatement position(db, QStringLiteral("SELECT Z_SEQ, Z_OFFSET FROM Z_MIRROR_IMPORTED WHERE Z_ORIGIN = ?"));
        position.bind(1, origin);
        qint64 importedSeq = 0;
        qint64 offset = 0;
        if (position.step()) {
            importedSeq = position.columnInt(0);
            offset = position.columnInt(1);
        }
        QFile log(QDir(m_folder).filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        if (offset > log.size())
            offset = 0; // the log was replaced: read it again, the numbers skip what is known
        log.seek(offset);
        const QByteArray content = log.readAll();
        qsizetype start = 0;
        for (qsizetype end = content.indexOf('\n'); end >= 0; start = end + 1, end = content.indexOf('\n', start)) {
            const QJsonObject line = QJsonDocument::fromJson(content.mid(start, end - start)).object();
            bool isNumber = false;
            const qint64 seq = line.value(QLatin1String("seq")).toString().toLongLong(&isNumber);
            if (!isNumber || seq <= importedSeq || line.value(QLatin1String("origin")).toString() != origin)
                continue;
            importedSeq = seq;
            for (const QJsonValue& value : line.value(QLatin1String("changes")).toArray()) {
                auto incoming = changeFromJson(model, value.toObject());
                if (!incoming)
                    continue;
                ObjectChange& change = incoming->change;
                const auto held = m_store->stamp(change.id.entityName, change.id.uuid);
                if (held && std::pair(incoming->stamp, origin) <= *held)
                    continue;
                if (change.type == PersistentHistoryChangeType::Delete) {
                    const bool present = m_store->readRow(*model.entity(change.id.entityName), change.id.uuid).has_value();
                    m_store->deleteRow(change.id.entityName, change.id.uuid, incoming->stamp, origin);
                    if (!present)
                        continue;
                } else {
                    bool inserted = false;
                    m_store->upsertRow(*model.entity(change.id.entityName), change.id.uuid, change.values,
                                       incoming->stamp, origin, &inserted, &change.version);
                    if (inserted)
                        change.type = PersistentHistoryChangeType::Insert;
                }
                applied.changes.append(change);
            }
        }
        // A line still being written (no end yet) is read next time.
        SqliteStatement record(db, QStringLiteral("INSERT OR REPLACE INTO Z_MIRROR_IMPORTED VALUES (?, ?, ?)"));
        record.bindAll({origin, importedSeq, offset + start});
        record.step();
    }
    m_store->appendHistory(CloudImportAuthor, now, applied.changes);
    transaction.commit();
    return applied;
}

} // namespace Platform
