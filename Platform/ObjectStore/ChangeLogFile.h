#pragma once

#include "ObjectStoreExport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Platform {

// The on-disk form of a cloud change log: one record a line, "<compact JSON>\t<CRC-32 of the
// JSON, 8 hex digits>\n". A line counts only when it is whole and its checksum fits, so a
// record cut short by a full disk, a crash or a sync tool copying mid-write is never taken
// for another. Lines without a checksum are the earlier form and are read as they were.
namespace ChangeLogFile {

// A record longer than this is not read (no save of ours comes near it).
constexpr qint64 maxRecordBytes = 16 * 1024 * 1024;

PLATFORM_OBJECTSTORE_EXPORT QByteArray encode(const QJsonObject& record);
// The same line for the record with "changes" holding the JSON array changes, as stored,
// without parsing it again; record holds no key that sorts before "changes".
QByteArray encode(const QJsonObject& record, QByteArrayView changes);
// The record of one line (without its end), or none when the line is damaged.
std::optional<QJsonObject> decode(QByteArrayView line);

// Appends whole lines to the log at path, first cutting off what follows its last line end
// (the rest of an append that did not finish), and syncs it. The log's only writer calls
// this, given where it knows the log's last line to end: a log whose last line ends elsewhere
// is another file put in its place since (an older copy, a drive mounted over the folder)
// and is refused. Throws ObjectStoreError; a link or anything but a plain file at path is
// refused too.
void append(const QString& path, const QByteArray& lines, qint64 knownEnd);

// Where the log's last whole line ends, which is where append writes: its size unless it
// ends in a line not finished yet (or cut short); 0 when there is no such log.
qint64 wholeLinesEnd(const QString& path);

// Whether a line of the log at path starts at offset: at its start, or right after a line's end.
bool startsLine(const QString& path, qint64 offset);

// Puts a log of the given lines in place of the one at path in one step: a reader sees the
// whole old log or the whole new one. The log's only writer calls this. Throws ObjectStoreError.
void replace(const QString& path, const QByteArray& lines);

// The record of the log's first line, when it is whole; none when there is no such log.
std::optional<QJsonObject> firstRecord(const QString& path);

// Hands the records of the log's whole lines to visit from the last on back, until visit
// returns true; damaged lines are passed over.
void visitBackward(const QString& path, const std::function<bool(const QJsonObject&)>& visit);

// Whole lines of a log as read, each to be decoded on its own (by any thread).
struct Lines
{
    struct Line
    {
        qsizetype from = 0; // in text
        qsizetype size = 0; // without its end
        qint64 end = 0;     // where it ends in the log
    };
    QByteArray text;
    QList<Line> lines;
    qint64 end = 0;    // where the next read starts
    QJsonObject first; // the record of the first line of the file read, empty when none

    QByteArrayView line(qsizetype i) const { return QByteArrayView(text).sliced(lines.at(i).from, lines.at(i).size); }
};
// Reads the whole lines from offset on, stopping after about budget bytes; an unfinished
// last line is left for a later read. A line longer than maxRecordBytes is passed over.
Lines readLines(const QString& path, qint64 offset, qint64 budget);
// Where that read would end, found from a few bytes about offset + budget, so that the read
// itself can be left to another thread; none where that does not tell it (the log's end,
// a line longer than a few KiB there).
std::optional<qint64> linesEnd(const QString& path, qint64 offset, qint64 budget);

// A plain file, not reached through a link.
bool isPlainFile(const QString& path);

} // namespace ChangeLogFile
} // namespace Platform
