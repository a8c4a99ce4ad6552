/*
 * Turns JSON records into checksummed lines and back, and keeps files of such lines through POSIX
 * descriptors, reading and writing at explicit offsets. The offset just past a newline ties the
 * calls together: append checks the one its caller knows against the one it finds by searching
 * backward from the file's size, and readLines returns the one its next call starts from. Failed
 * system calls make append and replace throw ObjectStoreError, while the reading functions answer
 * with nothing, zero or what they have so far. No descriptor or other state is kept from one call
 * to the next.
 */
#include "ChangeLogFile.h"
#include "ObjectStoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace Platform::ChangeLogFile {

namespace {

constexpr qint64 blockBytes = 1024 * 1024;

// Padded to eight digits because decode compares it as text: a CRC of 0x1a2b is written 00001a2b.
QByteArray checksum(QByteArrayView json)
{
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(json.data()), uInt(json.size()));
    return QByteArray::number(quint32(crc), 16).rightJustified(8, '0');
}

// The verb in what completes the sentence, so "sync the folder of" reads "Cannot sync the folder
// of the change log ...".
[[noreturn]] void fail(const QString& path, const QString& what)
{
    // Both texts go in with one arg call, so a percent sign and digit in the path are not taken
    // for a placeholder.
    throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                           QStringLiteral("Cannot %1 the change log %2").arg(what, path));
}

// Closes the descriptor when its scope ends, also when fail throws. A negative one is held but not
// closed, so a failed open can be wrapped first and tested through get() afterwards.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same number twice, the second time perhaps after it was given to
    // another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Opens without following a link, and only a plain file.
int openPlain(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat status
    {
    };
    // Asked of the open descriptor rather than the path, so the file checked is the one the caller
    // goes on to use.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives up to length bytes from offset. A read may return less than asked, hence the loop; the end
// of the file and a read error both stop it, so callers must expect a shorter or empty result.
QByteArray readAt(int fd, qint64 offset, qint64 length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    // Drops the part that was never filled, whose bytes are arbitrary.
    bytes.truncate(done);
    return bytes;
}

// Where the log's last whole line ends (0 when it has none).
qint64 lastLineEnd(int fd, qint64 size)
{
    qint64 end = size;
    while (end > 0) {
        // Blocks are searched from the end toward the start, so a log that ends in a newline needs
        // just one read. They need no overlap, a newline being a single byte.
        const qint64 start = qMax<qint64>(0, end - blockBytes);
        const QByteArray block = readAt(fd, start, end - start);
        const qsizetype newline = block.lastIndexOf('\n');
        if (newline >= 0)
            return start + newline + 1;
        end = start;
    }
    return 0;
}

// A log's first line is its header when it has one, which is short.
constexpr qint64 firstLineBytes = 64 * 1024;

std::optional<QJsonObject> firstRecordOf(int fd)
{
    const QByteArray start = readAt(fd, 0, firstLineBytes);
    const qsizetype newline = start.indexOf('\n');
    // With no newline in the bytes read, the first line is either unfinished or too long for a
    // header, and both count as none.
    return newline < 0 ? std::nullopt : decode(QByteArrayView(start).first(newline));
}

void writeAll(int fd, const QString& path, const QByteArray& bytes, qint64 at)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t done =
            ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(at + written));
        if (done < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure, since trying again could loop forever. What
        // was written before the throw stays in the file.
        if (done <= 0)
            fail(path, QStringLiteral("write"));
        written += done;
    }
}

} // namespace

QByteArray encode(const QJsonObject& record)
{
    const QByteArray json = QJsonDocument(record).toJson(QJsonDocument::Compact);
    // JSON escapes tabs and newlines inside texts and the compact form adds none between them, so
    // the tab and newline put here are the only ones in the line.
    return json + '\t' + checksum(json) + '\n';
}

QByteArray encode(const QJsonObject& record, QByteArrayView changes)
{
    // A compact document writes its keys in order, so "changes" comes first.
    const QByteArray others = QJsonDocument(record).toJson(QJsonDocument::Compact);
    QByteArray json = QByteArrayLiteral("{\"changes\":");
    json.reserve(json.size() + changes.size() + others.size());
    json += changes;
    if (!record.isEmpty())
        json += ',';
    // Leaves out the opening brace of others, which json has already: {"a":1} with changes []
    // gives {"changes":[],"a":1}. For an empty record just the closing brace is left, and no comma
    // may come before it.
    json += QByteArrayView(others).sliced(1);
    return json + '\t' + checksum(json) + '\n';
}

std::optional<QJsonObject> decode(QByteArrayView line)
{
    QByteArrayView json = line;
    // The last tab is the one before the checksum. A line without any tab skips the comparison and
    // only has to parse as an object.
    const qsizetype tab = line.lastIndexOf('\t');
    if (tab >= 0) {
        json = line.first(tab);
        if (line.sliced(tab + 1) != checksum(json))
            return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// lines should end in a newline: whatever follows its last one would count as an unfinished tail.
// A missing log is created and ends at 0, so knownEnd must be 0 for it.
void append(const QString& path, const QByteArray& lines, qint64 knownEnd)
{
    Descriptor log(openPlain(path, O_RDWR | O_CREAT));
    if (log.get() < 0)
        fail(path, QStringLiteral("open"));
    struct stat status
    {
    };
    if (::fstat(log.get(), &status) != 0)
        fail(path, QStringLiteral("read"));
    // A torn tail is cut before anything follows it; what it held is still waiting to be
    // written, since only a synced append clears it.
    const qint64 end = lastLineEnd(log.get(), status.st_size);
    // Compared before anything is cut, so a refused file is left as it was found.
    if (end != knownEnd) {
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                               QStringLiteral("The change log %1 ends at byte %2, not at %3 as it did: another file"
                                              " took its place, and nothing is appended to it")
                                   .arg(path)
                                   .arg(end)
                                   .arg(knownEnd));
    }
    // With 120 bytes and the last line ending at 100, the file is cut to 100 and written from
    // there. Without the cut, a shorter append would leave old bytes behind its own last line.
    if (end != status.st_size && ::ftruncate(log.get(), off_t(end)) != 0)
        fail(path, QStringLiteral("repair"));
    writeAll(log.get(), path, lines, end);
    if (::fsync(log.get()) != 0)
        fail(path, QStringLiteral("sync"));
}

qint64 wholeLinesEnd(const QString& path)
{
    Descriptor log(openPlain(path, O_RDONLY));
    struct stat status
    {
    };
    if (log.get() < 0 || ::fstat(log.get(), &status) != 0)
        return 0;
    return lastLineEnd(log.get(), status.st_size);
}

bool startsLine(const QString& path, qint64 offset)
{
    if (offset == 0)
        return true;
    Descriptor log(openPlain(path, O_RDONLY));
    // Offset 101 looks at byte 100. The very end of a log whose last line is whole counts as a
    // start too; beyond the end nothing is read and the answer is false.
    return log.get() >= 0 && readAt(log.get(), offset - 1, 1) == "\n";
}

void replace(const QString& path, const QByteArray& lines)
{
    // Written whole and synced beside the log before it takes the log's name; a leftover of
    // a replacement that stopped is written over.
    const QString next = path + QStringLiteral(".next");
    {
        Descriptor log(openPlain(next, O_WRONLY | O_CREAT | O_TRUNC));
        if (log.get() < 0)
            fail(next, QStringLiteral("open"));
        writeAll(log.get(), next, lines, 0);
        // Synced before the rename, or a power loss could leave the log's name on a file whose
        // bytes never reached the disk.
        if (::fsync(log.get()) != 0)
            fail(next, QStringLiteral("sync"));
    }
    if (::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) != 0)
        fail(path, QStringLiteral("replace"));
    // The rename changes the folder, which has to be synced on its own to last. A throw from here
    // on comes when the new log is already in place.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    Descriptor directory(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0 || ::fsync(directory.get()) != 0)
        fail(path, QStringLiteral("sync the folder of"));
}

std::optional<QJsonObject> firstRecord(const QString& path)
{
    Descriptor log(openPlain(path, O_RDONLY));
    if (log.get() < 0)
        return std::nullopt;
    return firstRecordOf(log.get());
}

void visitBackward(const QString& path, const std::function<bool(const QJsonObject&)>& visit)
{
    Descriptor log(openPlain(path, O_RDONLY));
    struct stat status
    {
    };
    if (log.get() < 0 || ::fstat(log.get(), &status) != 0)
        return;
    for (qint64 end = lastLineEnd(log.get(), status.st_size); end > 0;) {
        // Searching up to end - 1 leaves out the line's own newline and finds the one before. With
        // lines ending at 4 and 8, end 8 gives start 4 and a text of 3 bytes.
        const qint64 start = lastLineEnd(log.get(), end - 1);
        if (end - 1 - start <= maxRecordBytes) {
            const auto record = decode(readAt(log.get(), start, end - 1 - start));
            if (record && visit(*record))
                return;
        }
        end = start;
    }
}

Lines readLines(const QString& path, qint64 offset, qint64 budget)
{
    // The end starts out as offset, so a read that finds no whole line tells the caller to try
    // again from the same place.
    Lines read{{}, {}, offset, {}};
    Descriptor log(openPlain(path, O_RDONLY));
    struct stat status
    {
    };
    if (log.get() < 0 || ::fstat(log.get(), &status) != 0)
        return read;
    const qint64 size = status.st_size;
    // From the file read, not one that took its name since.
    read.first = firstRecordOf(log.get()).value_or(QJsonObject());
    const auto take = [&](QByteArrayView line, qint64 end) {
        // Positions are kept rather than views, because appending to text may move its bytes. The
        // start is its size before the append.
        read.lines.append({read.text.size(), line.size(), end});
        read.text.append(line);
        read.end = end;
    };
    QByteArray pending;    // the unfinished line, from read.end on
    bool overlong = false; // passing over a line too long to read
    // The budget is measured at line ends: from offset 100 with a budget of 50, lines ending at
    // 130 and 160 are both taken, and the next is not.
    for (qint64 position = offset; position < size && read.end - offset < budget;) {
        const QByteArray block = readAt(log.get(), position, qMin(qMax(budget, firstLineBytes), size - position));
        if (block.isEmpty())
            break;
        const qint64 blockStart = position;
        position += block.size();
        qsizetype from = 0;
        for (qsizetype newline = block.indexOf('\n'); newline >= 0 && read.end - offset < budget;
             newline = block.indexOf('\n', from)) {
            const QByteArrayView rest = QByteArrayView(block).sliced(from, newline - from);
            if (overlong) {
                read.end = blockStart + newline + 1;
            } else if (pending.isEmpty()) {
                take(rest, blockStart + newline + 1);
            } else {
                pending.append(rest);
                take(pending, blockStart + newline + 1);
            }
            overlong = false;
            pending.clear();
            from = newline + 1;
        }
        // The rest of the block is dropped, not kept as pending; the next read starts at read.end
        // and gets it again.
        if (read.end - offset >= budget)
            break;
        if (!overlong)
            pending.append(block.constData() + from, block.size() - from);
        // Frees what was gathered and from here on only looks for the newline, so a huge line does
        // not fill the memory.
        if (pending.size() > maxRecordBytes) {
            overlong = true;
            pending.clear();
        }
        // Otherwise read.end would stay at the line's start and later reads would go through the
        // same bytes again.
        if (overlong && position == size)
            read.end = size; // its end, when it comes, fails its checksum and is passed over too
    }
    return read;
}

std::optional<qint64> linesEnd(const QString& path, qint64 offset, qint64 budget)
{
    // The read ends with the first line that reaches the budget: the one holding its last byte.
    constexpr qint64 searchedBytes = 4 * 1024;
    Descriptor log(openPlain(path, O_RDONLY));
    struct stat status
    {
    };
    if (log.get() < 0 || ::fstat(log.get(), &status) != 0)
        return std::nullopt;
    // From offset 100 with a budget of 50 this is byte 149; a newline right there ends the read at
    // 150, so the search includes it.
    const qint64 last = offset + qMax<qint64>(budget, 1) - 1;
    if (last >= status.st_size)
        return std::nullopt;
    const qsizetype newline = readAt(log.get(), last, qMin(searchedBytes, status.st_size - last)).indexOf('\n');
    return newline < 0 ? std::nullopt : std::optional(last + newline + 1);
}

bool isPlainFile(const QString& path)
{
    struct stat status
    {
    };
    // lstat looks at the link itself, so a link to a plain file gives false, as does a missing
    // file.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace Platform::ChangeLogFile
