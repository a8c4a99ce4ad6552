#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

class QFileSystemWatcher;
class QObject;

namespace Platform {

// Follows a cloud folder that may come and go while the program runs: removed and made
// again, or on a drive mounted after the start, as network and encrypted folders often are.
// While the folder is there, it, the logs in it and the folder above it (which tells of the
// folder moved away) are followed; while it is not, the nearest folder above it, whose change
// may be its coming back. A drive mounted or unmounted changes
// no folder, so the mount table is followed too, and a folder whose place another took (by a
// mount or a rename) is followed anew. Nothing polls. Used on the thread that makes it, where
// its watches, children of parent, live and are deleted with parent.
class CloudFolderWatch
{
public:
    // logs: the files in the folder to follow. changed: called when the folder or a log in it
    // may have changed, the folder's coming included.
    CloudFolderWatch(QString folder, std::function<QStringList()> logs, std::function<void()> changed, QObject* parent);
    CloudFolderWatch(const CloudFolderWatch&) = delete;
    CloudFolderWatch& operator=(const CloudFolderWatch&) = delete;

    // Follows what is not followed yet: logs new or replaced since, the folder come back, or
    // the folder above it while it is away. True when the folder is followed anew.
    bool follow();

private:
    struct Identity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Identity&) const = default;
    };
    // Of the folder at the path as it resolves now; none when there is no folder there.
    static std::optional<Identity> identityOf(const QString& path);
    void followMountTable(QObject* parent);

    const QString m_folder;
    const std::function<QStringList()> m_logs;
    const std::function<void()> m_changed;
    QFileSystemWatcher* m_watcher = nullptr;
    // The folder followed, none while it is away.
    std::optional<Identity> m_followed;
};

} // namespace Platform
