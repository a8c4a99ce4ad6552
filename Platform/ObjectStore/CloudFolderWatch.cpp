#include "CloudFolderWatch.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <sys/stat.h>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcFolderWatch, "zorim.objectstore.monitor", QtInfoMsg)

// The nearest folder above path that is there.
QString nearestFolderAbove(const QString& path)
{
    QString above = path;
    do {
        above = QFileInfo(above).absolutePath();
    } while (!QFileInfo(above).isDir() && !QFileInfo(above).isRoot());
    return above;
}

} // namespace

CloudFolderWatch::CloudFolderWatch(QString folder, std::function<QStringList()> logs, std::function<void()> changed,
                                   QObject* parent)
    : m_folder(QFileInfo(folder).absoluteFilePath())
    , m_logs(std::move(logs))
    , m_changed(std::move(changed))
    , m_watcher(new QFileSystemWatcher(parent))
{
    QObject::connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_watcher, [this](const QString& path) {
        // A change above the folder matters only when it brought the folder.
        if (follow() || path == m_folder)
            m_changed();
    });
    QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watcher, [this] {
        // A log replaced or removed is no longer followed: the new one is.
        follow();
        m_changed();
    });
    followMountTable(parent);
}

std::optional<CloudFolderWatch::Identity> CloudFolderWatch::identityOf(const QString& path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

bool CloudFolderWatch::follow()
{
    bool came = false;
    // A few rounds at most: a file system that tells another inode at every look (some network
    // ones) would otherwise keep this thread busy.
    for (int round = 0; round < 4; ++round) {
        const std::optional<Identity> identity = identityOf(m_folder);
        QStringList followed = m_watcher->files() + m_watcher->directories();
        if (identity != m_followed) {
            // Gone, come, or another in its place: the watches are of what was there.
            if (!followed.isEmpty())
                m_watcher->removePaths(followed);
            followed.clear();
            m_followed = identity;
            came = came || identity.has_value();
        }
        // The folder above tells of a folder moved away, or put in its place, which the
        // folder's own watch does not.
        const QStringList wanted = identity ? QStringList{m_folder, nearestFolderAbove(m_folder)} + m_logs()
                                            : QStringList{nearestFolderAbove(m_folder)};
        QStringList stale;
        for (const QString& path : std::as_const(followed)) {
            if (!wanted.contains(path))
                stale.append(path);
        }
        if (!stale.isEmpty())
            m_watcher->removePaths(stale);
        QStringList added;
        for (const QString& path : wanted) {
            if (!followed.contains(path) && QFileInfo::exists(path))
                added.append(path);
        }
        if (!added.isEmpty())
            m_watcher->addPaths(added);
        // A change between the look and the watches is told by none of them: look again.
        if (identityOf(m_folder) == identity)
            break;
    }
    return came;
}

void CloudFolderWatch::followMountTable(QObject* parent)
{
    // The mount table reports each change of it as an exceptional condition to poll().
    auto* table = new QFile(QStringLiteral("/proc/self/mountinfo"));
    if (!table->open(QIODevice::ReadOnly)) {
        qCInfo(lcFolderWatch) << "Cannot follow the mount table:" << table->errorString()
                              << "- a drive mounted later is followed from the next start";
        delete table;
        return;
    }
    auto* notifier = new QSocketNotifier(table->handle(), QSocketNotifier::Exception, parent);
    // Closed once the notifier that watches it is gone.
    table->setParent(notifier);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] {
        if (follow())
            m_changed();
    });
}

} // namespace Platform
