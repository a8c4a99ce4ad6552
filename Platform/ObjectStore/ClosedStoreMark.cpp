#include "ClosedStoreMark.h"

#include "PrivateFiles.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform::ClosedStoreMark {

namespace {

QString markPath(const QString& storePath)
{
    return storePath + QStringLiteral("-closed");
}

// The file's size and the instant of its last change, to the nanosecond, in one line: a copy
// that keeps the times is the same file.
std::optional<QByteArray> stateOf(const QString& storePath)
{
    struct stat file = {};
    if (::stat(QFile::encodeName(storePath).constData(), &file) != 0)
        return std::nullopt;
    return QByteArray::number(qint64(file.st_size)) + ' ' + QByteArray::number(qint64(file.st_mtim.tv_sec)) + ' '
        + QByteArray::number(qint64(file.st_mtim.tv_nsec)) + '\n';
}

// The stamp the mark holds after the file's state, when the file is as marked.
std::optional<QByteArray> markedStamp(const QString& storePath)
{
    QFile mark(markPath(storePath));
    if (!mark.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray marked = mark.readAll();
    const auto state = stateOf(storePath);
    if (!state || !marked.startsWith(*state))
        return std::nullopt;
    return marked.sliced(state->size()).trimmed();
}

} // namespace

void record(const QString& storePath, qint64 newestStamp)
{
    // The file's time is set a second back: a change right after the close, within one tick of
    // the clock the file system stamps with, still gives it another time.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {{0, UTIME_OMIT}, {now.tv_sec - 1, now.tv_nsec}};
    if (::utimensat(AT_FDCWD, QFile::encodeName(storePath).constData(), times, 0) != 0)
        return;
    const auto state = stateOf(storePath);
    if (!state)
        return;
    const QByteArray marked = *state + QByteArray::number(newestStamp) + '\n';
    QSaveFile mark(markPath(storePath));
    if (mark.open(QIODevice::WriteOnly) && PrivateFiles::restrict(mark) && mark.write(marked) == marked.size())
        mark.commit();
}

bool holds(const QString& storePath)
{
    return markedStamp(storePath).has_value();
}

std::optional<qint64> newestStamp(const QString& storePath)
{
    const auto marked = markedStamp(storePath);
    bool isNumber = false;
    const qint64 stamp = marked ? marked->toLongLong(&isNumber) : 0;
    return isNumber ? std::optional(stamp) : std::nullopt;
}

void remove(const QString& storePath)
{
    QFile::remove(markPath(storePath));
}

} // namespace Platform::ClosedStoreMark
