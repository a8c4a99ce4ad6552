#pragma once

#include "KeptValues.h"
#include "ManagedObjectModel.h"
#include "PackedChange.h"

#include <QList>
#include <QString>
#include <deque>
#include <future>

namespace Platform {

// A line of another installation's log as an import takes it.
struct TakenLine
{
    qint64 end = 0;            // where it ends in the log
    qint64 acknowledged = 0;   // how far the log's store says it has imported the reader's log
    bool state = false;        // a state line of a log written anew
    qint64 number = 0;         // its line number, or for a state line the one it runs through
    qsizetype firstChange = 0; // its changes in its piece's, the deletes of its save last
    qsizetype changeCount = 0;
    qsizetype firstKept = 0; // its values of attributes the model does not know, in its piece's
    qsizetype keptCount = 0;
    QString renumberedIn; // of a save that only put lists in order, the zone it told days in
    // Written by a newer version in a form of stamps this one cannot read: none of its changes
    // are taken, and the reading stops before it, for a newer version to read it there.
    bool unreadable = false;
};

// A change of a line, packed in its piece's bytes.
struct TakenChange
{
    ManagedObjectID id;
    qsizetype from = 0;
    qsizetype size = 0;
};

// A stretch of the log: its readable lines of the log's own origin and their changes that
// fit the model, the changes' bytes in one block (what the thread that takes them frees at
// once, not change by change).
struct TakenPiece
{
    QList<TakenLine> lines;
    QList<TakenChange> changes;
    QList<KeptValues::ObjectValue> kept;
    QByteArray packed;
    qint64 end = 0;     // where the next piece starts
    QString generation; // of the log read, empty for a log never written anew

    QByteArrayView bytesOf(const TakenChange& change) const
    {
        return QByteArrayView(packed).sliced(change.from, change.size);
    }
};

// Reads another installation's log piece by piece. Where a piece ends is found on the
// caller's thread from a few of its bytes; its lines are read, decoded and turned into changes
// on threads of their own, a few pieces ahead of the one asked for, while the caller merges
// and applies.
class ForeignLogReader
{
public:
    // reader: the identifier of the store that reads.
    ForeignLogReader(const ManagedObjectModel& model, QString path, QString origin, QString reader, qint64 budget);
    ~ForeignLogReader();
    ForeignLogReader(const ForeignLogReader&) = delete;
    ForeignLogReader& operator=(const ForeignLogReader&) = delete;

    // About budget bytes of whole lines from offset on; an empty piece ending at offset when
    // there are none.
    TakenPiece piece(qint64 offset);

private:
    struct Ahead
    {
        qint64 offset;
        std::future<TakenPiece> piece;
    };
    void readAhead();

    const ManagedObjectModel& m_model;
    const QString m_path;
    const QString m_origin;
    const QString m_reader;
    const qint64 m_budget;
    std::deque<Ahead> m_ahead;
    qint64 m_readTo = -1; // where the next piece read ahead starts
};

} // namespace Platform
