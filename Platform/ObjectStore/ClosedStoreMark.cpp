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

} // namespace

void record(const QString& storePath)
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
    QSaveFile mark(markPath(storePath));
    if (mark.open(QIODevice::WriteOnly) && PrivateFiles::restrict(mark) && mark.write(*state) == state->size())
        mark.commit();
}

bool holds(const QString& storePath)
{
    QFile mark(markPath(storePath));
    if (!mark.open(QIODevice::ReadOnly))
        return false;
    const auto state = stateOf(storePath);
    return state && mark.readAll() == *state;
}

void remove(const QString& storePath)
{
    QFile::remove(markPath(storePath));
}

} // namespace Platform::ClosedStoreMark
