#pragma once

#include "ImportBatch.h"
#include "KeptValues.h"
#include "LocalDays.h"
#include "OrderedLists.h"
#include "SavedChanges.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

class SqliteStore;
struct TakenPiece;

// Carries a store's changes through a cloud folder. Each store appends what it saves to its
// own change log "<store identifier>.jsonl" there (one checked line per save, numbered; see
// ChangeLogFile) and no other file, so a file-sync tool can carry the folder between
// machines. Importing reads the other stores' logs past what was already taken (links and
// anything but plain files passed over) and applies each object's change when it is
// newer than what the store holds (by stamp, then by store identifier): the newest write of
// an object wins, deletes included. A line of a newer version whose stamps this one cannot
// read stops the reading of its log before it, where that version will read it; the values a
// newer version wrote of attributes this model does not know are kept (see KeptValues).
//
// Growth is bounded. Each line says how far this store has imported the others' logs, and
// a store that imported changes says so in a line of its own. A log that has grown past
// its compaction floor and twice its size when last written anew is written anew, in one
// step, as the state it leads to: a header naming this generation of the log, every object
// with its stamps, the deletes of the last tombstoneRetentionDays, and its last number. A
// reader that finds another generation reads it from its start; the state lines count for
// it unless it had read the old log to its end. History transactions every peer has
// imported are removed once historyRetentionSeconds old.
class CloudMirror
{
public:
    static constexpr int tombstoneRetentionDays = 30;
    static constexpr int historyRetentionSeconds = 60 * 60;
    // A log unchanged this long is of an installation away longer than the deletes are kept,
    // or of an identity no installation uses any more (the store of a restored backup's, or a
    // copy's original that stopped).
    static constexpr int unusedLogDays = tombstoneRetentionDays;
    // The lines of another log are taken in batches of changes held packed in about this
    // much memory, each object's edits within a batch merged into one change (see
    // ImportBatch), so that an object is written once a batch, not once an edit. A batch
    // holds a whole log of some hundred thousand to-dos, however often edited: a log that
    // edits its objects in turn would otherwise have each batch write them all again.
    static constexpr qsizetype importBatchBytes = 64 * 1024 * 1024;
    // At most this many changes go in one transaction, so that the store's lock, which every
    // read and save waits for, is held briefly however long the log.
    static constexpr int importChangesPerTransaction = 100;
    // Likewise, the lists an import touched are put back in order at most this many a
    // transaction: a join of some hundred thousand objects touches thousands of lists.
    static constexpr int importListsPerTransaction = 100;
    // Imported changes are announced once they name this many objects, and at the end, so that
    // those of a long log are never all held at once.
    static constexpr qsizetype objectsPerAnnouncement = 1000;

    // An append reads the outbox this many rows, or about this many bytes of records, at a
    // time under the store's lock, which every read and save waits for: after a large fill
    // the outbox holds tens of MB.
    static constexpr int outboxRowsPerPiece = 200;
    static constexpr qsizetype outboxPieceBytes = 4 * 1024 * 1024;

    // A sync tool may deliver a conflict copy in parts: it is merged once it ends with a whole
    // line and this process has seen it unchanged for this long.
    static constexpr std::chrono::seconds conflictCopySettleTime{10};

    // Lines appended to the own log, or the whole log written anew, recorded in the store
    // before they are written: should the program stop before it records that they were, the
    // store still knows them for its own.
    struct LogWrite
    {
        struct Line
        {
            qint64 end = 0; // in the log
            qint64 seq = 0;
            QByteArray digest;
        };
        qint64 from = 0; // where the first line starts
        // Of a log written anew, all of it as one line: it takes the log's place in one step.
        QList<Line> lines;
        bool replacing = false;
        qint64 through = 0;     // the last outbox row read
        qint64 transaction = 0; // the last history transaction committed before the rows were read
        // Of an append, a row that could not be read ended it: the log is written anew. Of a
        // log written anew, the waiting saves through `through` are in its state, and the
        // history through `transaction` with them.
        bool damaged = false;
    };

    // The own log is not written anew before it has grown to compactionFloorBytes.
    CloudMirror(std::shared_ptr<SqliteStore> store, QString folder, qint64 compactionFloorBytes);

    QString folder() const { return m_folder; }
    // The other installations' logs in the cloud folder, whose changes are followed.
    QStringList followedLogs() const;

    // Appends the saved changes not yet in the log, then writes the log anew when it has
    // grown enough; one call at a time, since the log is written outside the store's lock.
    // Throws ObjectStoreError when the log cannot be written; the changes then stay waiting
    // in the store.
    void exportChanges(const QDateTime& now);
    // exportChanges' first step: records in the store what it is about to append, then
    // appends the saved changes not yet in the log, and returns what it appended, which
    // exportChanges then records as done. Throws ObjectStoreError as exportChanges.
    LogWrite appendWaitingChanges();
    // Called each time an append has read a piece of the outbox, with the store's lock free
    // again, so that a test can look into the store while the export is under way.
    void setOutboxPieceRead(std::function<void()> pieceRead) { m_outboxPieceRead = std::move(pieceRead); }
    // Called each time the own log has been written to, so that a test can take what a
    // file-sync tool may carry to a peer meanwhile.
    void setLogWritten(std::function<void()> written) { m_logWritten = std::move(written); }
    // Likewise, of compactWhenLarge: records in the store what it is about to write, then puts
    // in place of the own log one that holds the state through the line number `through`, and
    // returns what it wrote. Given the last history transaction its state carries, it stands
    // for the waiting saves through `through` too. Throws ObjectStoreError as exportChanges.
    LogWrite writeLogAnew(qint64 through, const QDateTime& now, qint64 carriedTransaction = 0);
    // Applies the other logs' new changes as transactions of CloudImportAuthor, writing
    // nothing when there is nothing new. What was applied is handed to arrived as the import
    // goes on, in parts of a bounded size, each naming an object once. Returns when, by the
    // steady clock that steadyNow reads, a conflict copy not merged yet, since it changed too
    // recently, may be merged.
    std::optional<std::chrono::milliseconds> importChanges(const QDateTime& now, std::chrono::milliseconds steadyNow,
                                                           const std::function<void(SavedChanges)>& arrived);
    // Removes the logs of installations that have written nothing for unusedLogDays once this
    // store and every installation that still writes have imported all their changes, after
    // writing its own log anew with all it holds, which carries them on. An installation that
    // writes again after all finds its log gone and writes it anew itself.
    void foldUnusedLogs(const QDateTime& now);
    // Removes the history transactions that every peer has imported and that are old enough,
    // and the values kept of objects deleted before the deletes a log written anew keeps.
    void pruneHistory(const QDateTime& now);

private:
    struct ForeignLog
    {
        QString origin;
        QString path;
        qint64 size = 0;
        // A copy a file-sync tool made of a log two installations wrote at once (one copied
        // from the other): once whole, read whole, merged, then removed.
        bool conflictCopy = false;
    };
    struct Position
    {
        qint64 seq = 0;     // the last line number taken
        qint64 offset = 0;  // where reading goes on
        QString generation; // of the log read, empty for a log never written anew
    };

    QString logPath(const QString& storeIdentifier) const;
    // Before writing to its own log. What an append or a writing anew that stopped before its
    // record wrote there is recorded as this store's. A log removed that this store
    // had written is written anew with all it holds. When the log holds lines this store did
    // not write (a copy of it made before stores knew where they belong writes there too,
    // and a file-sync tool kept the copy's version), the store takes an identity of its own:
    // the copy's lines then come in as a peer's, and this store's lost ones from the tool's
    // conflict copy.
    void checkOwnLog();
    // Under the lock: what is about to be written to the own log.
    void recordPending(const LogWrite& write);
    // Under the lock, in a transaction: the first `arrived` lines of the write are in the
    // log, and the outbox rows they carry are done.
    void recordWrite(const LogWrite& write, qsizetype arrived);
    QList<ForeignLog> foreignLogs() const;
    // Under the lock: how far this store has imported each other log.
    QJsonObject importedSeqs();
    // Likewise, with where each reading goes on; takes the lock.
    QHash<QString, Position> importPositions();
    void compactWhenLarge(qint64 through, const QDateTime& now);
    // A log that is to hold all the store holds (a new identity's, one removed, one whose
    // waiting saves could not all be read) is written anew before anything is appended to
    // it, its state standing for every save waiting then: a log's first lines are always the
    // state its later ones follow on, so a reader that took any line of it also finds the
    // state it missed.
    void writeStateWhenDue(const QDateTime& now);
    // Under the lock, in a transaction: records a write to the own log as done.
    void recordDone(const LogWrite& write);
    // Lines of another log taken for import, not applied yet.
    struct Batch
    {
        ImportBatch changes;
        // The values of attributes the model does not know, applied with the first changes.
        QList<KeptValues::ObjectValue> kept;
        bool tookChanges = false; // some line carried changes
        qint64 acknowledged = 0;  // how far the log's store says it has imported this store's log
        // Some line calls for this store's lists to be put in order afterwards: any but one
        // that put lists in order in another time zone, whose lists differ from these for good.
        bool asksRenumbering = false;
    };
    // The lists a log's import has touched so far, put in order once all of it is applied.
    struct TouchedLists
    {
        OrderedLists::ListSet lists;
        LocalDays days;
    };
    // Outside the lock: adds the piece's lines from *next on to the batch until it is full,
    // skipping those up to read's line number; *next and read go on past them. Stops before a
    // line this version cannot read, and then returns false.
    bool take(const TakenPiece& piece, qsizetype* next, Position* read, Batch* batch) const;
    // Says once in the log that the log at path holds a line this version cannot read, at offset.
    void tellUnreadable(const ForeignLog& log, const Position& at);
    // Applies the batch in transactions of at most importChangesPerTransaction changes, in its
    // writing order, adding the lists each change read leaves and enters to touched, then,
    // given renumbering, puts the touched lists back in order. The last transaction records
    // that the log has been imported as far as after says (when given). Hands what each
    // transaction applied to applied.
    void applyBatch(const QString& origin, const Batch& batch, const Position* after, const QDateTime& now,
                    TouchedLists* touched, bool renumbering, const std::function<void(QList<ObjectChange>)>& applied);
    // Under the lock, in one transaction: merges the changes and the kept values and, given the
    // batch they end, records its position; adds to touched as applyBatch says.
    QList<ObjectChange> applyChanges(QList<LogChange>& changes, const QList<KeptValues::ObjectValue>& kept,
                                     const Batch* ending, const QString& origin, const Position& after,
                                     const QDateTime& now, TouchedLists* touched);
    // Under the lock, within a transaction: the log of origin imported as far as after says.
    void recordImported(const Batch& ending, const QString& origin, const Position& after);
    // The changes of a conflict copy go out in this store's log, each with its origin, so
    // that removing the copy loses them for no peer; in one transaction.
    void forwardConflictCopy(const ForeignLog& copy);
    // The touched lists back in order (see SqliteStore::renumberLists), in transactions of at
    // most importListsPerTransaction lists, the last recording the position of the batch it
    // ends, when given. Hands the updates each wrote to applied.
    void renumberLists(TouchedLists& touched, const Batch* ending, const QString& origin, const Position& after,
                       const QDateTime& now, const std::function<void(QList<ObjectChange>)>& applied);

    std::shared_ptr<SqliteStore> m_store;
    QString m_folder;
    qint64 m_compactionFloorBytes;
    QString m_zone; // this store's lists' days are told in, as of the import under way
    // The size the own log had when last written anew, as its first line says, known for
    // one file (by path, device and inode), so that each export reads that line only once.
    struct CompactedSize
    {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 bytes = 0;
    };
    std::optional<CompactedSize> m_compacted;
    // Each conflict copy as this process last saw it change, and when by its steady clock: a
    // file's time is the writer's clock's, which may differ from this one's by any amount.
    struct SeenCopy
    {
        qint64 size = 0;
        QDateTime modified;
        std::chrono::milliseconds since{0};
    };
    QHash<QString, SeenCopy> m_seenCopies;
    // The lines this version cannot read that the log was told of, by log, generation and offset.
    QSet<QString> m_toldUnreadable;
    std::function<void()> m_outboxPieceRead;
    std::function<void()> m_logWritten;
};

} // namespace Platform
