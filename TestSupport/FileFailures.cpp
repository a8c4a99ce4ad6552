#include "FileFailures.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

namespace {

bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString& path)
    : m_path(path)
{
    ::chmod(QFile::encodeName(path).constData(), 0555);
    if (geteuid() == 0)
        m_immutable = setImmutable(path, true);
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_immutable)
        setImmutable(m_path, false);
    ::chmod(QFile::encodeName(m_path).constData(), 0700);
}

bool ReadOnlyFolder::holds() const
{
    const QByteArray probe = QFile::encodeName(QDir(m_path).filePath(QStringLiteral(".probe")));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

FailingPlace::FailingPlace(const QString& kind, const QString& folder, rlim_t room)
    : m_folder(kind == QLatin1String("gone") ? QDir(folder).filePath(QStringLiteral("gone")) : folder)
{
    if (kind == QLatin1String("read-only"))
        m_readOnly = std::make_unique<ReadOnlyFolder>(folder);
    else if (kind == QLatin1String("full"))
        m_full = std::make_unique<FileSizeLimit>(room);
}

FailingPlace::~FailingPlace() = default;

QString FailingPlace::filePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

bool FailingPlace::holds() const
{
    return !m_readOnly || m_readOnly->holds();
}
