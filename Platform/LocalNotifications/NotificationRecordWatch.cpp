#include "NotificationRecordWatch.h"

#include "NotificationRecord.h"
#include "PrivateFiles.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace Platform {

namespace {
// A commit writes its files several times: one look after they are still.
constexpr int lookDelayMs = 5;
} // namespace

NotificationRecordWatch::NotificationRecordWatch(NotificationRecord& record, QObject* parent)
    : QObject(parent)
    , m_record(record)
    , m_watcher(new QFileSystemWatcher(this))
    , m_look(new QTimer(this))
{
    m_look->setSingleShot(true);
    m_look->setInterval(lookDelayMs);
    connect(m_look, &QTimer::timeout, this, &NotificationRecordWatch::look);
    // Till the look the files are not followed: each write would wake this thread again.
    const auto changedFiles = [this] {
        if (m_look->isActive())
            return;
        if (const QStringList files = m_watcher->files(); !files.isEmpty())
            m_watcher->removePaths(files);
        m_look->start();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, changedFiles);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, changedFiles);
    const QString folder = QFileInfo(m_record.files().constFirst()).path();
    PrivateFiles::makeFolder(folder);
    m_watcher->addPath(folder);
    follow();
}

void NotificationRecordWatch::follow()
{
    QStringList added;
    for (const QString& file : m_record.files()) {
        // A file replaced is a new file to follow.
        if (!m_watcher->files().contains(file) && QFileInfo::exists(file))
            added << file;
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
}

void NotificationRecordWatch::look()
{
    // Followed again before the look, which then finds what was committed meanwhile.
    follow();
    if (m_record.hasChangedElsewhere())
        emit changed();
}

} // namespace Platform
