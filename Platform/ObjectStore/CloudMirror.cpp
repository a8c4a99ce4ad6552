#include "CloudMirror.h"
#include "AttributeValues.h"
#include "ChangeLogFile.h"
#include "ObjectStoreError.h"
#include "PersistentStoreCoordinator.h"
#include "PrivateFiles.h"
#include "SqliteStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>
#include <algorithm>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcMirror, "zorim.objectstore.mirror")

using AttributeValues::uuidText;

const QString logSuffix = QStringLiteral(".jsonl");
// About this much of a log is read and applied at a time.
constexpr qint64 importBudgetBytes = 4 * 1024 * 1024;

// The record field that says its stamps are hybrid-clock stamps; records without it are of
// the earlier form, stamped with wall time alone.
const QString stampsKey = QStringLiteral("stamps");
const QString hybridStamps = QStringLiteral("hybrid");

struct LogChange
{
    ObjectChange change;
    qint64 stamp = 0;
    QHash<QString, Stamp> carried;
};

// Far beyond any clock: damaged, and it would leave no room for stamps after it.
constexpr qint64 stampBound = qint64(1) << 62;

std::optional<qint64> stampFromJson(const QJsonValue& json)
{
    bool isNumber = false;
    const qint64 stamp = json.toString().toLongLong(&isNumber);
    if (!isNumber || stamp < 0 || stamp >= stampBound)
        return std::nullopt;
    return stamp;
}

// A change record's change, or none when it does not fit the model (damaged or foreign
// input). An insert carries every attribute, an update those it wrote; the earlier form
// carried every attribute with both and is taken as inserts.
std::optional<LogChange> changeFromJson(const ManagedObjectModel& model, const QJsonObject& json, bool hybrid)
{
    const auto entity = model.entity(json.value(QLatin1String("entity")).toString());
    const QUuid id = QUuid::fromString(json.value(QLatin1String("id")).toString());
    auto stamp = stampFromJson(json.value(QLatin1String("stamp")));
    const QString type = json.value(QLatin1String("type")).toString();
    if (!entity || id.isNull() || !stamp || (!hybrid && *stamp >= stampBound >> HybridClock::counterBits))
        return std::nullopt;
    LogChange result{{{entity->name(), id}, PersistentHistoryChangeType::Delete, {}, 0},
                     hybrid ? *stamp : HybridClock::fromMilliseconds(*stamp), {}};
    if (type == QLatin1String("delete"))
        return result;
    if (type == QLatin1String("insert") || !hybrid)
        result.change.type = PersistentHistoryChangeType::Insert;
    else if (type == QLatin1String("update"))
        result.change.type = PersistentHistoryChangeType::Update;
    else
        return std::nullopt;
    const QJsonObject values = json.value(QLatin1String("values")).toObject();
    for (const AttributeDescription& attribute : entity->attributes()) {
        const QJsonValue value = values.value(attribute.name);
        if (value.isUndefined() && result.change.type == PersistentHistoryChangeType::Update)
            continue;
        const auto read = AttributeValues::fromJson(attribute.type, value);
        if (!read)
            return std::nullopt;
        result.change.values.insert(attribute.name, *read);
    }
    // The stamps of what a move copied, no later than the move itself.
    const QJsonObject carried = json.value(QLatin1String("carried")).toObject();
    for (auto it = carried.constBegin(); it != carried.constEnd(); ++it) {
        const QJsonObject field = it.value().toObject();
        const auto fieldStamp = stampFromJson(field.value(QLatin1String("stamp")));
        const QString origin = field.value(QLatin1String("origin")).toString();
        if (!entity->attribute(it.key()) || !fieldStamp || *fieldStamp > result.stamp || origin.isEmpty())
            return std::nullopt;
        result.carried.insert(it.key(), {*fieldStamp, origin});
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
                                   {stampsKey, hybridStamps},
                                   {QStringLiteral("changes"), QJsonDocument::fromJson(pending.columnText(1).toUtf8()).array()}};
            lines += ChangeLogFile::encode(line);
        }
    }
    if (lines.isEmpty())
        return;
    // Only the store's monitor exports, one export at a time, so the log has this one
    // writer; it is written and synced without the store's lock, which every save and
    // fetch of the contexts would otherwise wait for.
    PrivateFiles::makeFolder(m_folder);
    ChangeLogFile::append(logPath(m_store->identifier()), lines);
    // Should the program stop before this, the lines are written again and skipped by
    // their numbers on import.
    QMutexLocker locker(&m_store->mutex());
    SqliteStatement done(m_store->database(), QStringLiteral("DELETE FROM Z_MIRROR_OUTBOX WHERE Z_SEQ <= ?"));
    done.bind(1, last);
    done.step();
}

QList<CloudMirror::ForeignLog> CloudMirror::foreignLogs() const
{
    QList<ForeignLog> logs;
    const QFileInfoList entries = QDir(m_folder).entryInfoList({QLatin1Char('*') + logSuffix},
                                                               QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString origin = entry.fileName().chopped(logSuffix.size());
        // Our installations name their logs in one form only; anything else, our own
        // identifier in other letters included, is no peer's log.
        if (uuidText(QUuid::fromString(origin)) != origin) {
            qCInfo(lcMirror) << "Passing over" << entry.fileName() << "in the cloud folder: not a change log name";
            continue;
        }
        if (origin.compare(m_store->identifier(), Qt::CaseInsensitive) == 0)
            continue;
        if (!ChangeLogFile::isPlainFile(entry.filePath())) {
            qCWarning(lcMirror) << "Passing over" << entry.fileName() << "in the cloud folder: not a plain file";
            continue;
        }
        logs.append({origin, entry.filePath(), entry.size()});
    }
    return logs;
}

SavedChanges CloudMirror::importChanges(const QDateTime& now)
{
    const QList<ForeignLog> logs = foreignLogs();
    QHash<QString, std::pair<qint64, qint64>> positions; // origin: last sequence number, offset
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteStatement position(m_store->database(), QStringLiteral("SELECT Z_ORIGIN, Z_SEQ, Z_OFFSET FROM Z_MIRROR_IMPORTED"));
        while (position.step())
            positions.insert(position.columnText(0), {position.columnInt(1), position.columnInt(2)});
    }
    SavedChanges applied;
    for (const ForeignLog& log : logs) {
        auto [importedSeq, offset] = positions.value(log.origin, {0, 0});
        if (offset > log.size)
            offset = 0; // the log was replaced: read it again, the numbers skip what is known
        // Read in pieces outside the store's lock, each applied in a transaction of its own,
        // so a long log neither holds the store nor fills the memory.
        for (;;) {
            const ChangeLogFile::Chunk chunk = ChangeLogFile::read(log.path, offset, importBudgetBytes);
            if (chunk.end == offset)
                break;
            applied.changes.append(applyChunk(log.origin, chunk, &importedSeq, now));
            offset = chunk.end;
        }
    }
    return applied;
}

QList<ObjectChange> CloudMirror::applyChunk(const QString& origin, const ChangeLogFile::Chunk& chunk, qint64* importedSeq,
                                            const QDateTime& now)
{
    QMutexLocker locker(&m_store->mutex());
    SqliteDatabase& db = m_store->database();
    const ManagedObjectModel& model = m_store->model();
    SqliteTransaction transaction(db);
    QList<ObjectChange> applied;
    for (const QJsonObject& line : chunk.records) {
        bool isNumber = false;
        const qint64 seq = line.value(QLatin1String("seq")).toString().toLongLong(&isNumber);
        if (!isNumber || seq <= *importedSeq || line.value(QLatin1String("origin")).toString() != origin)
            continue;
        *importedSeq = seq;
        const bool hybrid = line.value(stampsKey).toString() == hybridStamps;
        QList<LogChange> changes;
        for (const QJsonValue& value : line.value(QLatin1String("changes")).toArray()) {
            if (auto incoming = changeFromJson(model, value.toObject(), hybrid))
                changes.append(*incoming);
        }
        // The deletes of a save last: a move's insert then finds the object it moves where
        // it was, with the edits made there that the move did not see.
        std::stable_partition(changes.begin(), changes.end(), [](const LogChange& incoming) {
            return incoming.change.type != PersistentHistoryChangeType::Delete;
        });
        for (LogChange& incoming : changes) {
            QList<ObjectChange> displaced;
            if (m_store->mergeRemote(incoming.change, {incoming.stamp, origin}, incoming.carried, &displaced))
                applied.append(incoming.change);
            applied.append(displaced);
        }
    }
    SqliteStatement record(db, QStringLiteral("INSERT OR REPLACE INTO Z_MIRROR_IMPORTED VALUES (?, ?, ?)"));
    record.bindAll({origin, *importedSeq, chunk.end});
    record.step();
    m_store->appendHistory(CloudImportAuthor, now, applied);
    transaction.commit();
    return applied;
}

} // namespace Platform
