#include "CloudMirror.h"
#include "AttributeValues.h"
#include "ChangeLogFile.h"
#include "ChangeLogRecords.h"
#include "ForeignLogReader.h"
#include "ObjectStoreError.h"
#include "OrderedLists.h"
#include "OutboxPayload.h"
#include "PersistentStoreCoordinator.h"
#include "PrivateFiles.h"
#include "RowNumbers.h"
#include "SqliteStore.h"
#include "StampedRows.h"
#include "UseDays.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>
#include <limits>
#include <span>
#include <utility>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcMirror, "zorim.objectstore.mirror")

using AttributeValues::uuidText;
using namespace ChangeLogRecords;

const QString logSuffix = QStringLiteral(".jsonl");
// What a file-sync tool puts after a file's name in the copy it keeps of a conflicting version.
const QString conflictCopyMark = QStringLiteral(".sync-conflict-");
// About this much of a log is read at a time.
constexpr qint64 importBudgetBytes = 64 * 1024;
constexpr qsizetype changesPerLine = 500;
// A log written anew reads this many rows under the store's lock at a time; held as changes
// they take some KiB each.
constexpr qsizetype rowsPerStatePiece = 1000;

// Under the lock: the stamp from which on deletes are kept when a log is written anew. Those
// of the last tombstoneRetentionDays are kept, counted both by the clock and by the days the
// store was used on, whichever keeps more: a clock set ahead drops none.
qint64 deletesKeptFrom(SqliteDatabase& db, const QDateTime& now)
{
    const std::optional<QDateTime> used = UseDays::dayAgo(db, CloudMirror::tombstoneRetentionDays);
    if (!used)
        return 0;
    return HybridClock::fromMilliseconds(
        qMin(now.addDays(-CloudMirror::tombstoneRetentionDays), *used).toMSecsSinceEpoch());
}

// Changes of many saves as one change an object, as contexts merge them and history tells
// of them: an update adds its values to the object's change before it, unless that was a
// delete; any other change comes after.
class FoldedChanges
{
public:
    void add(ObjectChange change)
    {
        if (const auto last = m_last.constFind(change.id); last != m_last.cend()
            && change.type == PersistentHistoryChangeType::Update
            && m_changes.at(*last).type != PersistentHistoryChangeType::Delete) {
            ObjectChange& into = m_changes[*last];
            into.values.insert(change.values);
            into.version = change.version;
            if (change.identity.isValid())
                into.identity = change.identity;
            return;
        }
        m_last.insert(change.id, m_changes.size());
        m_changes.append(std::move(change));
    }
    void add(const QList<ObjectChange>& changes)
    {
        for (const ObjectChange& change : changes)
            add(change);
    }
    const QList<ObjectChange>& changes() const { return m_changes; }
    QList<ObjectChange> take()
    {
        m_last.clear();
        return std::exchange(m_changes, {});
    }

private:
    QList<ObjectChange> m_changes;
    QHash<ManagedObjectID, qsizetype> m_last; // where each object's latest change is
};

// While it lives, the store's commits are atomic but not synced (in WAL mode, a later synced
// commit makes them durable too).
class UnsyncedCommits
{
public:
    explicit UnsyncedCommits(SqliteDatabase& db)
        : m_db(db)
    {
        m_db.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    ~UnsyncedCommits() { sqlite3_exec(m_db.handle(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); }
    UnsyncedCommits(const UnsyncedCommits&) = delete;
    UnsyncedCommits& operator=(const UnsyncedCommits&) = delete;

private:
    SqliteDatabase& m_db;
};

QByteArray digestOf(QByteArrayView line)
{
    return QCryptographicHash::hash(line, QCryptographicHash::Sha1).toBase64();
}

QString writeText(const CloudMirror::LogWrite& write)
{
    QJsonArray lines;
    for (const CloudMirror::LogWrite::Line& line : write.lines)
        lines.append(QJsonArray{line.end, line.seq, QString::fromLatin1(line.digest)});
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("from"), write.from},
                                                       {QStringLiteral("through"), write.through},
                                                       {QStringLiteral("transaction"), write.transaction},
                                                       {QStringLiteral("damaged"), write.damaged},
                                                       {QStringLiteral("replacing"), write.replacing},
                                                       {QStringLiteral("lines"), lines}})
                                 .toJson(QJsonDocument::Compact));
}

std::optional<CloudMirror::LogWrite> writeFrom(const QByteArray& text)
{
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    const QJsonArray lines = json.value(QLatin1String("lines")).toArray();
    if (lines.isEmpty())
        return std::nullopt;
    CloudMirror::LogWrite write;
    write.from = json.value(QLatin1String("from")).toInteger();
    write.through = json.value(QLatin1String("through")).toInteger();
    write.transaction = json.value(QLatin1String("transaction")).toInteger();
    write.damaged = json.value(QLatin1String("damaged")).toBool();
    write.replacing = json.value(QLatin1String("replacing")).toBool();
    for (const QJsonValue& value : lines) {
        const QJsonArray line = value.toArray();
        write.lines.append({line.at(0).toInteger(), line.at(1).toInteger(), line.at(2).toString().toLatin1()});
    }
    return write;
}

// How many of the write's lines the log at path, of the size given, holds where they were
// written, the last maybe cut short; none when it holds anything else there.
std::optional<qsizetype> linesArrived(const QString& path, const CloudMirror::LogWrite& write, qint64 size)
{
    if (size < write.from || size > write.lines.constLast().end)
        return std::nullopt;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly) || !log.seek(write.from))
        return std::nullopt;
    const QByteArray tail = log.read(size - write.from);
    if (tail.size() != size - write.from)
        return std::nullopt;
    qint64 start = write.from;
    qsizetype arrived = 0;
    for (const CloudMirror::LogWrite::Line& line : write.lines) {
        if (line.end < start)
            return std::nullopt; // not what this store records
        const QByteArrayView rest = QByteArrayView(tail).sliced(start - write.from);
        // A line cut short, which the next append cuts off; a log written anew takes the
        // log's place whole.
        if (line.end > size)
            return rest.contains('\n') || write.replacing ? std::nullopt : std::optional(arrived);
        if (digestOf(rest.first(line.end - start)) != line.digest)
            return std::nullopt;
        start = line.end;
        ++arrived;
    }
    return arrived;
}

// The number of the log's last line that carries changes (for a state line, the number it
// runs through); lines after it only say what their store imported.
qint64 lastChangesNumber(const QString& path)
{
    qint64 number = 0;
    ChangeLogFile::visitBackward(path, [&number](const QJsonObject& record) {
        if (record.contains(generationKey))
            return true; // the header of a log written anew with no state
        if (record.contains(throughKey))
            number = numberIn(record, throughKey);
        else if (!record.value(QLatin1String("changes")).toArray().isEmpty())
            number = numberIn(record, QStringLiteral("seq"));
        return number > 0;
    });
    return number;
}

// How far the store of the log at path says, in its last line, it has imported origin's log.
qint64 importedBy(const QString& path, const QString& origin)
{
    qint64 imported = 0;
    ChangeLogFile::visitBackward(path, [&](const QJsonObject& record) {
        imported = numberIn(record.value(importedKey).toObject(), origin);
        return true;
    });
    return imported;
}

} // namespace

CloudMirror::CloudMirror(std::shared_ptr<SqliteStore> store, QString folder, qint64 compactionFloorBytes)
    : m_store(std::move(store))
    , m_folder(std::move(folder))
    , m_compactionFloorBytes(compactionFloorBytes)
{
}

QString CloudMirror::logPath(const QString& storeIdentifier) const
{
    return QDir(m_folder).filePath(storeIdentifier + logSuffix);
}

QHash<QString, CloudMirror::Position> CloudMirror::importPositions()
{
    QHash<QString, Position> positions;
    QMutexLocker locker(&m_store->mutex());
    SqliteStatement position(
        m_store->database(),
        QStringLiteral("SELECT Z_ORIGIN, Z_SEQ, Z_OFFSET, IFNULL(Z_GENERATION, '') FROM Z_MIRROR_IMPORTED"));
    while (position.step())
        positions.insert(position.columnText(0),
                         {position.columnInt(1), position.columnInt(2), position.columnText(3)});
    return positions;
}

QJsonObject CloudMirror::importedSeqs()
{
    QJsonObject imported;
    SqliteStatement positions(m_store->database(), QStringLiteral("SELECT Z_ORIGIN, Z_SEQ FROM Z_MIRROR_IMPORTED"));
    while (positions.step())
        imported.insert(positions.columnText(0), QString::number(positions.columnInt(1)));
    return imported;
}

void CloudMirror::checkOwnLog()
{
    const QString path = logPath(m_store->identifier());
    const QFileInfo file(path);
    // Anything but a plain file in its place the append refuses, and the saves wait.
    if (file.isSymLink() || (file.exists() && !file.isFile()))
        return;
    const qint64 size = file.exists() ? file.size() : 0;
    std::optional<qint64> written;
    std::optional<LogWrite> pending;
    bool exported = false;
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteDatabase& db = m_store->database();
        SqliteStatement recorded(db,
                                 QStringLiteral("SELECT Z_KEY, Z_VALUE FROM Z_METADATA"
                                                " WHERE Z_KEY IN ('logEnd', 'logWrite')"));
        while (recorded.step()) {
            if (recorded.columnText(0) == QLatin1String("logEnd"))
                written = recorded.columnText(1).toLongLong();
            else
                pending = writeFrom(recorded.columnBlob(1));
        }
        SqliteStatement marks(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Z_MIRROR_EXPORTED)"));
        exported = marks.step() && marks.columnInt(0) != 0;
    }
    if (size == 0) {
        if (written.value_or(0) == 0 && !exported)
            return;
        // Removed by hand or by a sync tool: a peer that never read it learns all the same.
        qCInfo(lcMirror) << "The change log" << path << "is gone: writing it anew with all the store holds";
        QMutexLocker locker(&m_store->mutex());
        SqliteDatabase& db = m_store->database();
        SqliteTransaction transaction(db);
        db.exec(QStringLiteral("DELETE FROM Z_METADATA WHERE Z_KEY IN ('logEnd', 'logWrite')"));
        db.exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('stateDue', '1')"));
        transaction.commit();
        return;
    }
    // A log whose end was never recorded is taken as this store's, as logs were before the
    // end was recorded, unless a write of it was under way.
    if (!written && !pending)
        return;
    const qint64 end = written ? *written : pending->from;
    if (size == end)
        return;
    if (pending && (pending->replacing || pending->from == end)) {
        if (const auto arrived = linesArrived(path, *pending, size)) {
            qCInfo(lcMirror) << "The change log" << path << "holds what this store wrote before it stopped";
            if (*arrived > 0) {
                QMutexLocker locker(&m_store->mutex());
                SqliteTransaction transaction(m_store->database());
                recordWrite(*pending, *arrived);
                transaction.commit();
            }
            return;
        }
    }
    qCWarning(lcMirror) << "The change log" << path << "holds lines this store did not write";
    QMutexLocker locker(&m_store->mutex());
    SqliteTransaction transaction(m_store->database());
    m_store->takeNewIdentity();
    transaction.commit();
}

void CloudMirror::recordPending(const LogWrite& write)
{
    SqliteStatement record(m_store->database(),
                           QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('logWrite', ?)"));
    record.bind(1, writeText(write));
    record.step();
}

void CloudMirror::recordWrite(const LogWrite& write, qsizetype arrived)
{
    SqliteDatabase& db = m_store->database();
    qint64 through = 0;        // the outbox rows through it are in the log
    bool historyWhole = false; // and the history through write.transaction with them
    if (write.replacing) {
        // The state written anew carries what was due.
        db.exec(QStringLiteral("DELETE FROM Z_METADATA WHERE Z_KEY = 'stateDue'"));
        if (write.transaction > 0) {
            through = write.through;
            historyWhole = true;
        }
    } else {
        const bool whole = arrived == write.lines.size();
        through = whole ? write.through : write.lines.at(arrived - 1).seq;
        // Of a part, the history mark waits for the rest: its transactions are not all in the
        // log; nor are those of a save that could not be read, until the state carries them.
        historyWhole = whole && !write.damaged;
    }
    if (through > 0) {
        SqliteStatement done(db, QStringLiteral("DELETE FROM Z_MIRROR_OUTBOX WHERE Z_SEQ <= ?"));
        done.bind(1, through);
        done.step();
        if (historyWhole) {
            SqliteStatement exported(db, QStringLiteral("INSERT OR REPLACE INTO Z_MIRROR_EXPORTED VALUES (?, ?)"));
            exported.bindAll({through, write.transaction});
            exported.step();
        }
    }
    if (write.damaged)
        db.exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('stateDue', '1')"));
    if (arrived > 0) {
        SqliteStatement end(db, QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('logEnd', ?)"));
        end.bind(1, QString::number(write.lines.at(arrived - 1).end));
        end.step();
    }
    db.exec(QStringLiteral("DELETE FROM Z_METADATA WHERE Z_KEY = 'logWrite'"));
}

CloudMirror::LogWrite CloudMirror::appendWaitingChanges()
{
    LogWrite append;
    QJsonObject imported;
    qint64 last = 0;                // the last outbox row this append takes
    std::optional<qint64> knownEnd; // where the log ended as this store last wrote or looked
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteDatabase& db = m_store->database();
        imported = importedSeqs();
        SqliteStatement end(db, QStringLiteral("SELECT Z_VALUE FROM Z_METADATA WHERE Z_KEY = 'logEnd'"));
        if (end.step())
            knownEnd = end.columnText(0).toLongLong();
        // The history the lines carry: every transaction committed before their changes were
        // read. A save adds its outbox row in the transaction it commits, numbered past those
        // before it, so the rows through `last` are all of that history's.
        SqliteStatement transactions(db, QStringLiteral("SELECT IFNULL(MAX(Z_PK), 0) FROM Z_TRANSACTION"));
        append.transaction = transactions.step() ? transactions.columnInt(0) : 0;
        SqliteStatement newest(db, QStringLiteral("SELECT IFNULL(MAX(Z_SEQ), 0) FROM Z_MIRROR_OUTBOX"));
        last = newest.step() ? newest.columnInt(0) : 0;
    }
    struct WaitingSave
    {
        qint64 seq = 0;
        QByteArray changes;
        QString zone;
    };
    QByteArray lines;
    // A piece at a time, each under the lock and turned into lines without it: the rows
    // through `last` stay until this export records them as written, as no one else exports.
    for (qint64 read = 0; read < last;) {
        QList<WaitingSave> piece;
        {
            QMutexLocker locker(&m_store->mutex());
            SqliteStatement pending(m_store->database(),
                                    QStringLiteral("SELECT Z_SEQ, Z_PAYLOAD, Z_ZONE FROM Z_MIRROR_OUTBOX"
                                                   " WHERE Z_SEQ > ? AND Z_SEQ <= ? ORDER BY Z_SEQ LIMIT ?"));
            pending.bindAll({read, last, outboxRowsPerPiece});
            int rows = 0;
            qsizetype bytes = 0;
            bool full = false;
            while (!full && pending.step()) {
                const qint64 seq = pending.columnInt(0);
                try {
                    piece.append({seq, OutboxPayload::records(pending, 1), pending.columnText(2)});
                } catch (const ObjectStoreError& error) {
                    // The append ends before it: what that save and those after it changed
                    // goes out with all the store holds, written anew through them, so that
                    // no reader of the lines before it can take the state for one it has.
                    qCWarning(lcMirror) << error.message();
                    append.damaged = true;
                    break;
                }
                read = append.through = seq;
                full = ++rows == outboxRowsPerPiece;
                bytes += piece.constLast().changes.size();
                full = full || bytes >= outboxPieceBytes;
            }
            if (!full || append.damaged)
                read = last;
        }
        if (m_outboxPieceRead)
            m_outboxPieceRead();
        for (const WaitingSave& save : std::as_const(piece)) {
            QJsonObject line{{QStringLiteral("seq"), QString::number(save.seq)},
                             {QStringLiteral("origin"), m_store->identifier()},
                             {stampsKey, hybridStamps}};
            if (!imported.isEmpty())
                line.insert(importedKey, imported);
            if (!save.zone.isEmpty())
                line.insert(renumberedInKey, save.zone);
            // The changes as the save wrote them, not parsed and written again.
            const QByteArray encoded = ChangeLogFile::encode(line, save.changes);
            lines += encoded;
            append.lines.append({lines.size(), save.seq, digestOf(encoded)});
        }
    }
    if (lines.isEmpty())
        return append;
    // Only the store's monitor exports, one export at a time, so the log has this one
    // writer; it is written and synced without the store's lock, which every save and
    // fetch of the contexts would otherwise wait for.
    PrivateFiles::makeFolder(m_folder);
    const QString path = logPath(m_store->identifier());
    // A log whose end this store never recorded (its first lines, or one of an older
    // version) is taken as it stands.
    append.from = knownEnd ? *knownEnd : ChangeLogFile::wholeLinesEnd(path);
    for (LogWrite::Line& line : append.lines)
        line.end += append.from;
    {
        QMutexLocker locker(&m_store->mutex());
        recordPending(append);
    }
    ChangeLogFile::append(path, lines, append.from);
    if (m_logWritten)
        m_logWritten();
    return append;
}

void CloudMirror::exportChanges(const QDateTime& now)
{
    {
        QMutexLocker locker(&m_store->mutex());
        UseDays::note(m_store->database(), now);
    }
    checkOwnLog();
    writeStateWhenDue(now);
    const LogWrite appended = appendWaitingChanges();
    if (appended.lines.isEmpty() && !appended.damaged)
        return;
    recordDone(appended);
    if (appended.damaged)
        writeStateWhenDue(now);
    else
        compactWhenLarge(appended.through, now);
}

void CloudMirror::recordDone(const LogWrite& write)
{
    QMutexLocker locker(&m_store->mutex());
    SqliteTransaction transaction(m_store->database());
    recordWrite(write, write.lines.size());
    transaction.commit();
}

void CloudMirror::writeStateWhenDue(const QDateTime& now)
{
    qint64 through = 0;
    qint64 carried = 0;
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteDatabase& db = m_store->database();
        SqliteStatement due(db, QStringLiteral("SELECT 1 FROM Z_METADATA WHERE Z_KEY = 'stateDue'"));
        if (!due.step())
            return;
        due.reset();
        // Every save committed before the state is read is in it: the rows waiting now, and
        // the history before them.
        SqliteStatement last(db,
                             QStringLiteral("SELECT IFNULL((SELECT MAX(Z_SEQ) FROM Z_MIRROR_OUTBOX), 0),"
                                            " IFNULL((SELECT MAX(Z_SEQ) FROM Z_MIRROR_EXPORTED), 0),"
                                            " IFNULL((SELECT MAX(Z_PK) FROM Z_TRANSACTION), 0)"));
        last.step();
        const qint64 waiting = last.columnInt(0);
        through = qMax(waiting, last.columnInt(1));
        if (waiting > 0)
            carried = qMax<qint64>(last.columnInt(2), 1);
    }
    // A store that never numbered a line has nothing to write anew yet: its first append
    // starts the log from its first line.
    if (through == 0)
        return;
    recordDone(writeLogAnew(through, now, carried));
}

void CloudMirror::compactWhenLarge(qint64 through, const QDateTime& now)
{
    const QString path = logPath(m_store->identifier());
    struct stat status
    {
    };
    const bool exists = ::stat(QFile::encodeName(path).constData(), &status) == 0;
    const qint64 size = exists ? qint64(status.st_size) : 0;
    if (!exists || size < m_compactionFloorBytes)
        return;
    const bool known = m_compacted && m_compacted->path == path && m_compacted->device == quint64(status.st_dev)
        && m_compacted->inode == quint64(status.st_ino);
    if (!known) {
        const auto header = ChangeLogFile::firstRecord(path);
        m_compacted = CompactedSize{path, quint64(status.st_dev), quint64(status.st_ino),
                                    header ? numberIn(*header, bytesKey) : 0};
    }
    if (size < 2 * m_compacted->bytes)
        return;
    const LogWrite written = writeLogAnew(through, now);
    recordDone(written);
    qCInfo(lcMirror) << "Wrote the change log" << path << "anew:" << size << "bytes became"
                     << written.lines.constLast().end;
}

CloudMirror::LogWrite CloudMirror::writeLogAnew(qint64 through, const QDateTime& now, qint64 carriedTransaction)
{
    const QString path = logPath(m_store->identifier());
    qint64 keptFrom = 0;
    {
        QMutexLocker locker(&m_store->mutex());
        keptFrom = deletesKeptFrom(m_store->database(), now);
    }
    const QString origin = m_store->identifier();
    const QJsonObject lineStart{{QStringLiteral("origin"), origin}, {stampsKey, hybridStamps}};
    QByteArray body;
    ChangeRecordWriter changes(m_store->model());
    const auto writeLine = [&](const QJsonObject& line) { body += ChangeLogFile::encode(line, changes.take()); };
    QJsonObject stateLine = lineStart;
    stateLine.insert(throughKey, QString::number(through));
    // A piece at a time, through a connection of its own: no save waits for the reads, and
    // each piece sees what the saves before it committed. What a save changes meanwhile also
    // goes out as the lines after `through`, and merging it again changes nothing.
    m_store->readApart([&](SqliteDatabase& reader) {
        StampedRows::StateReader state(m_store->model(), keptFrom);
        QList<StampedRows::StampedChange> piece;
        for (bool more = true; more;) {
            more = state.readPiece(reader, rowsPerStatePiece,
                                   [&](StampedRows::StampedChange&& item) { piece.append(std::move(item)); });
            for (const StampedRows::StampedChange& item : std::as_const(piece)) {
                changes.add(item.change, item.stamp.first, item.fields,
                            item.stamp.second != origin ? item.stamp.second : QString());
                if (changes.size() == changesPerLine)
                    writeLine(stateLine);
            }
            piece.clear();
        }
    });
    QJsonObject imported;
    {
        QMutexLocker locker(&m_store->mutex());
        imported = importedSeqs();
    }
    if (!changes.isEmpty())
        writeLine(stateLine);
    // Numbered as the last line of the log it replaces, so that lines appended later follow on.
    QJsonObject last = lineStart;
    last.insert(QStringLiteral("seq"), QString::number(through));
    if (!imported.isEmpty())
        last.insert(importedKey, imported);
    writeLine(last);
    const QJsonObject head{{QStringLiteral("origin"), origin},
                           {generationKey, uuidText(QUuid::createUuid())},
                           {bytesKey, QString::number(body.size())}};
    const QByteArray log = ChangeLogFile::encode(head) + body;
    LogWrite write;
    write.lines.append({log.size(), through, digestOf(log)});
    write.replacing = true;
    write.through = through;
    write.transaction = carriedTransaction;
    {
        QMutexLocker locker(&m_store->mutex());
        recordPending(write);
    }
    // The folder may be new too: a log written anew can be the first write to a drive mounted since.
    PrivateFiles::makeFolder(m_folder);
    ChangeLogFile::replace(path, log);
    if (m_logWritten)
        m_logWritten();
    return write;
}

QList<CloudMirror::ForeignLog> CloudMirror::foreignLogs() const
{
    QList<ForeignLog> logs;
    const QFileInfoList entries = QDir(m_folder).entryInfoList(
        {QLatin1Char('*') + logSuffix}, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        QString origin = entry.fileName().chopped(logSuffix.size());
        const qsizetype conflict = origin.indexOf(conflictCopyMark);
        if (conflict > 0)
            origin.truncate(conflict);
        // Our installations name their logs in one form only; anything else, our own
        // identifier in other letters included, is no peer's log.
        if (uuidText(QUuid::fromString(origin)) != origin) {
            qCInfo(lcMirror) << "Passing over" << entry.fileName() << "in the cloud folder: not a change log name";
            continue;
        }
        // A conflict copy of this store's own log holds what the other writer of it saved.
        if (conflict < 0 && origin.compare(m_store->identifier(), Qt::CaseInsensitive) == 0)
            continue;
        if (!ChangeLogFile::isPlainFile(entry.filePath())) {
            qCWarning(lcMirror) << "Passing over" << entry.fileName() << "in the cloud folder: not a plain file";
            continue;
        }
        logs.append({origin, entry.filePath(), entry.size(), conflict > 0});
    }
    return logs;
}

QStringList CloudMirror::followedLogs() const
{
    QStringList paths;
    for (const ForeignLog& log : foreignLogs())
        paths.append(log.path);
    return paths;
}

std::optional<std::chrono::milliseconds> CloudMirror::importChanges(const QDateTime& now,
                                                                    std::chrono::milliseconds steadyNow,
                                                                    const std::function<void(SavedChanges)>& arrived)
{
    // When the first conflict copy too recent to merge may be merged.
    std::optional<std::chrono::milliseconds> settling;
    const QList<ForeignLog> logs = foreignLogs();
    // Copies gone (merged by another installation, or removed by the tool) are forgotten.
    for (auto seen = m_seenCopies.begin(); seen != m_seenCopies.end();) {
        const bool listed =
            std::any_of(logs.cbegin(), logs.cend(), [&](const ForeignLog& log) { return log.path == seen.key(); });
        seen = listed ? std::next(seen) : m_seenCopies.erase(seen);
    }
    const QHash<QString, Position> positions = importPositions();
    // The import's commits leave the folding of the write-ahead log to it, outside the lock.
    const SqliteStore::CheckpointsApart apart(*m_store);
    m_zone = OrderedLists::zone();
    FoldedChanges applied;
    const auto announce = [&](QList<ObjectChange> changes) {
        applied.add(changes);
        if (applied.changes().size() >= objectsPerAnnouncement)
            arrived({applied.take()});
    };
    for (const ForeignLog& log : logs) {
        if (log.conflictCopy) {
            // Delivered in parts, it is taken once whole: ending with a whole line, as a log's
            // line is taken only once whole, and unchanged for a moment. Ending mid-line, it
            // changes again when it is whole, and the change is noticed. The moment is this
            // process's own since it saw the copy change, never the file's time against this
            // clock: the two clocks may be minutes apart.
            const QFileInfo file(log.path);
            auto seen = m_seenCopies.find(log.path);
            if (seen == m_seenCopies.end() || seen->size != file.size() || seen->modified != file.lastModified())
                seen = m_seenCopies.insert(log.path, {file.size(), file.lastModified(), steadyNow});
            if (ChangeLogFile::wholeLinesEnd(log.path) != file.size())
                continue;
            if (const auto settled = seen->since + conflictCopySettleTime; settled > steadyNow) {
                settling = settling ? qMin(*settling, settled) : settled;
                continue;
            }
        }
        // A conflict copy is read whole each time: what it holds merges as often as it is read.
        Position recorded = log.conflictCopy ? Position() : positions.value(log.origin);
        Position read = recorded; // how far the batch has taken the log
        // The log was replaced, by an older copy of it too, which may have grown past where
        // the reading stood since: read it again, the numbers skip what is known.
        if (read.offset > log.size || !ChangeLogFile::startsLine(log.path, read.offset))
            read.offset = 0;
        // Read and turned into changes in pieces outside the store's lock, each object's
        // edits merged while a batch of them gathers, then applied in small transactions,
        // so that a long log neither holds the store nor fills the memory.
        ForeignLogReader reader(m_store->model(), log.path, log.origin, m_store->identifier(), importBudgetBytes);
        Batch batch{ImportBatch(log.origin)};
        TouchedLists touched;
        bool asksRenumbering = false;
        bool readable = true; // no line this version cannot read stopped the reading
        const auto apply = [&](bool last) {
            asksRenumbering = asksRenumbering || batch.asksRenumbering;
            // The lists are put in order once the log's last changes are applied, never
            // from a part of what it says, which would fix an order its rest contradicts.
            const bool renumbering = last && asksRenumbering;
            if (read.offset != recorded.offset || read.generation != recorded.generation
                || !batch.changes.changes().isEmpty())
                applyBatch(log.origin, batch, log.conflictCopy ? nullptr : &read, now, &touched, renumbering, announce);
            else if (renumbering)
                renumberLists(touched, nullptr, log.origin, read, now, announce);
            recorded = read;
            batch = {ImportBatch(log.origin)};
        };
        for (;;) {
            const TakenPiece piece = reader.piece(read.offset);
            if (piece.generation != read.generation) {
                // Written anew since: read from its start, the state lines tell what was missed.
                apply(false);
                read.generation = piece.generation;
                if (read.offset != 0) {
                    read.offset = 0;
                    continue;
                }
            }
            if (piece.end == read.offset)
                break;
            // Lines that are all damaged are passed over all the same.
            if (piece.lines.isEmpty())
                read.offset = piece.end;
            qsizetype next = 0; // the piece's first line not taken yet
            do {
                readable = take(piece, &next, &read, &batch);
                if (batch.changes.bytes() >= importBatchBytes)
                    apply(false);
            } while (readable && next < piece.lines.size());
            if (!readable)
                break;
        }
        if (!readable)
            tellUnreadable(log, read);
        // A copy is merged whole or not at all: it is removed once merged.
        if (log.conflictCopy && !readable)
            continue;
        apply(true);
        if (log.conflictCopy) {
            forwardConflictCopy(log);
            qCInfo(lcMirror) << "Merged the conflict copy" << log.path;
            // Another installation may have removed it first.
            if (!QFile::remove(log.path) && QFile::exists(log.path))
                qCWarning(lcMirror) << "Cannot remove the conflict copy" << log.path;
            m_seenCopies.remove(log.path);
        }
    }
    if (!applied.changes().isEmpty())
        arrived({applied.take()});
    return settling;
}

void CloudMirror::forwardConflictCopy(const ForeignLog& copy)
{
    QList<QJsonArray> lines;
    QJsonArray changes;
    for (qint64 offset = 0;;) {
        const ChangeLogFile::Lines read = ChangeLogFile::readLines(copy.path, offset, importBudgetBytes);
        for (qsizetype i = 0; i < read.lines.size(); ++i) {
            const auto record = ChangeLogFile::decode(read.line(i));
            // State lines carry stamps later than their changes', which only state lines may.
            if (!record || record->value(QLatin1String("origin")).toString() != copy.origin
                || record->contains(throughKey))
                continue;
            for (const QJsonValue& value : record->value(QLatin1String("changes")).toArray()) {
                QJsonObject change = value.toObject();
                if (!change.contains(QLatin1String("origin")))
                    change.insert(QStringLiteral("origin"), copy.origin);
                changes.append(change);
                if (changes.size() == changesPerLine)
                    lines.append(std::exchange(changes, {}));
            }
        }
        if (read.end == offset)
            break;
        offset = read.end;
    }
    if (!changes.isEmpty())
        lines.append(changes);
    if (lines.isEmpty())
        return;
    QMutexLocker locker(&m_store->mutex());
    SqliteTransaction transaction(m_store->database());
    for (const QJsonArray& line : std::as_const(lines))
        m_store->forwardChanges(line);
    transaction.commit();
}

void CloudMirror::renumberLists(TouchedLists& touched, const Batch* ending, const QString& origin,
                                const Position& after, const QDateTime& now,
                                const std::function<void(QList<ObjectChange>)>& applied)
{
    QList<OrderedLists::ListSet> parts = touched.lists.parts(importListsPerTransaction);
    if (parts.isEmpty() && ending)
        parts.append(OrderedLists::ListSet()); // the position is recorded all the same
    for (qsizetype part = 0; part < parts.size(); ++part) {
        QList<ObjectChange> written;
        {
            QMutexLocker locker(&m_store->mutex());
            SqliteDatabase& db = m_store->database();
            // Before the position, as the changes before them: should the machine stop first,
            // the log is read again and the same lists are put in order.
            std::optional<UnsyncedCommits> unsynced;
            if (ending)
                unsynced.emplace(db);
            SqliteTransaction transaction(db);
            // Both sides reach the same order from the same rows, so that a peer that does the
            // same writes the same places, and the exchange ends. Places numbered from the keys
            // are each side's own: no history records them.
            QList<ObjectChange> numbered;
            written = m_store->renumberLists(parts.at(part), touched.days, now, &numbered);
            if (ending && part == parts.size() - 1)
                recordImported(*ending, origin, after);
            m_store->appendHistory(CloudImportAuthor, now, written);
            transaction.commit();
            written.append(numbered);
        }
        applied(written);
        m_store->checkpointApart();
        m_store->mutex().letWaitingThreadsIn();
    }
}

bool CloudMirror::take(const TakenPiece& piece, qsizetype* next, Position* read, Batch* batch) const
{
    while (*next < piece.lines.size() && batch->changes.bytes() < importBatchBytes) {
        if (piece.lines.at(*next).unreadable)
            return false;
        const TakenLine& line = piece.lines.at((*next)++);
        read->offset = *next == piece.lines.size() ? piece.end : line.end;
        batch->acknowledged = qMax(batch->acknowledged, line.acknowledged);
        if (line.number <= read->seq)
            continue;
        if (!line.state)
            read->seq = line.number;
        batch->tookChanges = batch->tookChanges || line.changeCount > 0;
        batch->asksRenumbering = batch->asksRenumbering
            || (line.changeCount > 0 && (line.renumberedIn.isEmpty() || line.renumberedIn == m_zone));
        for (qsizetype i = line.firstChange; i < line.firstChange + line.changeCount; ++i) {
            const TakenChange& change = piece.changes.at(i);
            batch->changes.add(change.id, piece.bytesOf(change));
        }
        batch->kept.append(piece.kept.mid(line.firstKept, line.keptCount));
    }
    return true;
}

void CloudMirror::tellUnreadable(const ForeignLog& log, const Position& at)
{
    const QString line = log.path + QLatin1Char(' ') + at.generation + QLatin1Char(' ') + QString::number(at.offset);
    if (m_toldUnreadable.contains(line))
        return;
    m_toldUnreadable.insert(line);
    if (log.conflictCopy)
        qCWarning(lcMirror).nospace() << "The conflict copy " << log.path << " holds a line of a newer version of the"
                                      << " app, whose stamps this version cannot read: the copy is kept for it";
    else
        qCWarning(lcMirror).nospace() << "The change log " << log.path << " holds a line of a newer version of the"
                                      << " app at byte " << at.offset << ", whose stamps this version cannot read:"
                                      << " it and the lines after it wait there for an update of this app";
}

void CloudMirror::applyBatch(const QString& origin, const Batch& batch, const Position* after, const QDateTime& now,
                             TouchedLists* touched, bool renumbering,
                             const std::function<void(QList<ObjectChange>)>& applied)
{
    const QList<PackedChange>& changes = batch.changes.changes();
    const ManagedObjectModel& model = m_store->model();
    const QList<qsizetype> order = batch.changes.writingOrder(model);
    // Only the last transaction records how far the log was imported: should the program stop
    // before it, the batch is read again, and what was applied of it merges as a no-op.
    qsizetype from = 0;
    do {
        const qsizetype count = qMin<qsizetype>(importChangesPerTransaction, changes.size() - from);
        const bool last = from + count == changes.size();
        QList<LogChange> unpacked;
        unpacked.reserve(count);
        for (const qsizetype at : std::span(order).subspan(from, count)) {
            const PackedChange& change = changes.at(at);
            unpacked.append(change.unpack(*model.entity(change.id.entityName), origin));
        }
        // Given renumbering, the position goes with the lists put in order after the changes.
        const Batch* ending = last && after && !renumbering ? &batch : nullptr;
        applied(applyChanges(unpacked, from == 0 ? batch.kept : QList<KeptValues::ObjectValue>(), ending, origin,
                             after ? *after : Position(), now, touched));
        from += count;
        m_store->checkpointApart();
        m_store->mutex().letWaitingThreadsIn();
    } while (from < changes.size());
    if (renumbering)
        renumberLists(*touched, after ? &batch : nullptr, origin, after ? *after : Position(), now, applied);
}

QList<ObjectChange> CloudMirror::applyChanges(QList<LogChange>& changes, const QList<KeptValues::ObjectValue>& kept,
                                              const Batch* ending, const QString& origin, const Position& after,
                                              const QDateTime& now, TouchedLists* touched)
{
    QMutexLocker locker(&m_store->mutex());
    SqliteDatabase& db = m_store->database();
    // Committed without waiting for the disk, which would hold the lock meanwhile: should the
    // machine stop before the next synced commit, the import is lost with the position that
    // says it was made, and the lines are read again.
    const UnsyncedCommits unsynced(db);
    SqliteTransaction transaction(db);
    const ManagedObjectModel& model = m_store->model();
    FoldedChanges applied;
    for (LogChange& incoming : changes) {
        // The lists the object was in and comes to be in, as the merge reads and writes its row,
        // also when it merges as nothing new: read again after a stop before the last
        // transaction, it was applied then, and its lists are still to be put in order.
        const ManagedObjectID id = incoming.change.id;
        const EntityDescription& entity = *model.entity(id.entityName);
        QList<ObjectChange> displaced;
        StampedRows::Listed listed;
        const bool merged =
            m_store->mergeRemote(incoming.change, incoming.stamp, incoming.carried, &displaced, &listed);
        for (const std::optional<OrderedLists::Listing>& value : {listed.before, listed.after}) {
            if (value)
                touched->lists.add(entity, OrderedLists::listOf(entity, *value, touched->days));
        }
        // Where a move put the object, or the objects it displaced, were in lists not known
        // here any more: all of their entities'.
        if (merged && incoming.change.id != id)
            touched->lists.addEvery(*model.entity(incoming.change.id.entityName));
        for (const ObjectChange& gone : std::as_const(displaced))
            touched->lists.addEvery(*model.entity(gone.id.entityName));
        if (merged)
            applied.add(std::move(incoming.change));
        applied.add(displaced);
        if (listed.kept)
            applied.add(m_store->restateList(id, now));
    }
    KeptValues::merge(db, kept);
    if (ending)
        recordImported(*ending, origin, after);
    m_store->appendHistory(CloudImportAuthor, now, applied.changes());
    transaction.commit();
    return applied.changes();
}

void CloudMirror::recordImported(const Batch& ending, const QString& origin, const Position& after)
{
    SqliteDatabase& db = m_store->database();
    SqliteStatement record(
        db,
        QStringLiteral("INSERT INTO Z_MIRROR_IMPORTED (Z_ORIGIN, Z_SEQ, Z_OFFSET, Z_GENERATION, Z_ACKED, Z_CHANGED_DAY)"
                       " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (Z_ORIGIN) DO UPDATE SET"
                       " Z_SEQ = excluded.Z_SEQ, Z_OFFSET = excluded.Z_OFFSET,"
                       " Z_GENERATION = excluded.Z_GENERATION,"
                       " Z_ACKED = MAX(IFNULL(Z_ACKED, 0), excluded.Z_ACKED), Z_CHANGED_DAY = excluded.Z_CHANGED_DAY"));
    // The log changed: its silence is counted from the day of use this is.
    record.bindAll({origin, after.seq, after.offset, after.generation, ending.acknowledged, UseDays::count(db)});
    record.step();
    if (ending.tookChanges) {
        // The peer learns what was imported from a line of this store's log, which carries
        // no changes and so asks for no answer.
        SqliteStatement waiting(db, QStringLiteral("SELECT 1 FROM Z_MIRROR_OUTBOX WHERE Z_PAYLOAD = '[]'"));
        if (!waiting.step())
            OutboxPayload::append(db, QByteArrayLiteral("[]"), {});
    }
}

void CloudMirror::foldUnusedLogs(const QDateTime& now)
{
    // Silent for unusedLogDays by the clock and by the days this store was used on since the
    // log last changed, so that no clock set ahead takes the log of an installation that
    // still writes for one given up.
    QHash<QString, qint64> unchangedDays;
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteDatabase& db = m_store->database();
        const qint64 today = UseDays::count(db);
        bool uncounted = false;
        SqliteStatement changed(db, QStringLiteral("SELECT Z_ORIGIN, Z_CHANGED_DAY FROM Z_MIRROR_IMPORTED"));
        while (changed.step()) {
            const bool counted = changed.storageClass(1) != SqliteStatement::StorageClass::Null;
            uncounted = uncounted || !counted;
            unchangedDays.insert(changed.columnText(0), counted ? today - changed.columnInt(1) : 0);
        }
        changed.reset();
        // Logs read before their changes were counted: counted from today on.
        if (uncounted) {
            SqliteStatement start(db,
                                  QStringLiteral("UPDATE Z_MIRROR_IMPORTED SET Z_CHANGED_DAY = ?"
                                                 " WHERE Z_CHANGED_DAY IS NULL"));
            start.bind(1, today);
            start.step();
        }
    }
    const QDateTime silentBefore = now.addDays(-unusedLogDays);
    QList<ForeignLog> silent;
    QList<ForeignLog> writing;
    for (const ForeignLog& log : foreignLogs()) {
        if (log.conflictCopy)
            continue;
        const bool isSilent =
            QFileInfo(log.path).lastModified() < silentBefore && unchangedDays.value(log.origin, 0) >= unusedLogDays;
        (isSilent ? silent : writing).append(log);
    }
    if (silent.isEmpty())
        return;
    const QHash<QString, Position> positions = importPositions();
    QStringList folded;
    for (const ForeignLog& log : std::as_const(silent)) {
        const auto read = positions.constFind(log.origin);
        if (read == positions.cend() || read->offset != log.size)
            continue;
        const auto head = ChangeLogFile::firstRecord(log.path);
        if ((head ? head->value(generationKey).toString() : QString()) != read->generation)
            continue;
        const qint64 last = lastChangesNumber(log.path);
        if (std::all_of(writing.cbegin(), writing.cend(),
                        [&](const ForeignLog& peer) { return importedBy(peer.path, log.origin) >= last; }))
            folded.append(log.path);
    }
    if (folded.isEmpty())
        return;
    // This store's log, written anew, then carries what they hold to an installation that
    // joins later, as the writers' logs carry what they imported once written anew.
    {
        QMutexLocker locker(&m_store->mutex());
        m_store->database().exec(QStringLiteral("INSERT OR REPLACE INTO Z_METADATA VALUES ('stateDue', '1')"));
    }
    exportChanges(now);
    {
        QMutexLocker locker(&m_store->mutex());
        SqliteStatement due(m_store->database(), QStringLiteral("SELECT 1 FROM Z_METADATA WHERE Z_KEY = 'stateDue'"));
        if (due.step())
            return;
    }
    for (const QString& path : std::as_const(folded)) {
        // Another installation may have removed it first.
        if (QFile::remove(path) || !QFile::exists(path))
            qCInfo(lcMirror) << "Folded away the change log" << path << "that no installation writes any more";
        else
            qCWarning(lcMirror) << "Cannot remove the change log" << path;
    }
}

void CloudMirror::pruneHistory(const QDateTime& now)
{
    const QList<ForeignLog> peers = foreignLogs();
    QMutexLocker locker(&m_store->mutex());
    SqliteDatabase& db = m_store->database();
    // How far every peer has imported this store's log; with no peer, all of it.
    qint64 imported = std::numeric_limits<qint64>::max();
    SqliteStatement acknowledged(db,
                                 QStringLiteral("SELECT IFNULL(Z_ACKED, 0) FROM Z_MIRROR_IMPORTED WHERE Z_ORIGIN = ?"));
    for (const ForeignLog& peer : peers) {
        if (peer.conflictCopy)
            continue;
        acknowledged.reset();
        acknowledged.bind(1, peer.origin);
        imported = qMin(imported, acknowledged.step() ? acknowledged.columnInt(0) : 0);
    }
    acknowledged.reset();
    SqliteStatement exported(db,
                             QStringLiteral("SELECT Z_SEQ, Z_TRANSACTION FROM Z_MIRROR_EXPORTED WHERE Z_SEQ <= ?"
                                            " ORDER BY Z_SEQ DESC LIMIT 1"));
    exported.bind(1, imported);
    qint64 seq = 0;
    qint64 upTo = 0; // the last transaction every peer has imported
    if (exported.step()) {
        seq = exported.columnInt(0);
        upTo = exported.columnInt(1);
    }
    exported.reset();
    // Imports came from the peers' own logs; this store's transactions wait for the peers.
    const QString prunable = QStringLiteral("Z_TIMESTAMP < ?1 AND (Z_PK <= ?2 OR Z_AUTHOR IS ?3)");
    const QVariantList bindings{now.toMSecsSinceEpoch() - qint64(historyRetentionSeconds) * 1000, upTo,
                                CloudImportAuthor};
    // Deleted objects' values are kept as long as their deletes are written into a log anew.
    const qint64 forgotten = deletesKeptFrom(db, now);
    SqliteStatement due(
        db,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM Z_TRANSACTION WHERE %1)"
                       " OR EXISTS (SELECT 1 FROM Z_MIRROR_EXPORTED WHERE Z_SEQ < ?4)"
                       " OR EXISTS (SELECT 1 FROM Z_TOMBSTONE WHERE Z_VALUES IS NOT NULL AND Z_STAMP < ?5)")
            .arg(prunable));
    due.bindAll(bindings + QVariantList{seq, forgotten});
    const bool anything = due.step() && due.columnInt(0) != 0;
    due.reset();
    if (!anything)
        return;
    SqliteTransaction transaction(db);
    RowNumbers::keepLastTransaction(db);
    SqliteStatement transactions(db, QStringLiteral("DELETE FROM Z_TRANSACTION WHERE %1").arg(prunable));
    transactions.bindAll(bindings);
    transactions.step();
    // The newest mark every peer has passed is all the next pruning needs.
    SqliteStatement marks(db, QStringLiteral("DELETE FROM Z_MIRROR_EXPORTED WHERE Z_SEQ < ?"));
    marks.bind(1, seq);
    marks.step();
    SqliteStatement values(
        db, QStringLiteral("UPDATE Z_TOMBSTONE SET Z_VALUES = NULL WHERE Z_VALUES IS NOT NULL AND Z_STAMP < ?"));
    values.bind(1, forgotten);
    values.step();
    transaction.commit();
}

} // namespace Platform
