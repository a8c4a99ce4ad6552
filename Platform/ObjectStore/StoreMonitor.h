#pragma once

#include "SavedChanges.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace Platform {

class ChangeHub;
class CloudFolderWatch;
class CloudMirror;
class SerialQueue;
class SqliteStore;

// Watches one loaded store on a thread of its own: exchanges its changes with the cloud
// folder (when mirrored) and notices commits of other processes, merging what arrives into
// the live contexts and announcing it when the store asks for remote-change notifications.
// Nothing polls: it runs when the store's files or the cloud folder's logs change, and on
// request. An import that failed (a full disk) is tried again after the next save that
// succeeds, and at moments further and further apart while it keeps failing.
class StoreMonitor
{
public:
    StoreMonitor(std::shared_ptr<SqliteStore> store, std::unique_ptr<CloudMirror> mirror,
                 std::shared_ptr<ChangeHub> hub, bool postsRemoteChanges);
    ~StoreMonitor();

    bool isMirrored() const { return m_mirror != nullptr; }
    // Soon, on the monitor's thread: writes the store's new saves to its change log. Saves
    // in quick succession share one write and sync of the log; until then their changes
    // wait in the store, so a stop in between loses nothing.
    void scheduleExport();
    // Now, waiting for it.
    void syncNow();
    // While held, nothing is imported until syncNow, neither on a change of the cloud folder
    // nor to try again an import that failed: edits made meanwhile on two installations are
    // concurrent, neither having seen the other's.
    void holdImports(bool held) { m_importsHeld = held; }

private:
    void start();
    QStringList storeFiles() const;
    // Follows the store's files that are not followed yet.
    void followStore();
    void check();
    void checkUnlessHeld();
    // What other processes committed to the store, which a change of its files may mean,
    // announced with what was imported.
    void checkStore(SavedChanges arrived = {});
    void exportChanges();
    // Looks again at the moment given by the hub's steady clock, when there is one.
    void lookAgainAt(std::optional<std::chrono::milliseconds> moment);
    // The moment to try a failed import again: later after each failure in a row.
    std::chrono::milliseconds retryMoment();

    const std::shared_ptr<SqliteStore> m_store;
    const std::unique_ptr<CloudMirror> m_mirror;
    const std::shared_ptr<ChangeHub> m_hub;
    const bool m_postsRemoteChanges;
    std::unique_ptr<SerialQueue> m_queue;
    // A child of the queue's receiver, used and deleted on the queue's thread: the store's files.
    QFileSystemWatcher* m_watcher = nullptr;
    // The cloud folder and the logs in it, used on the queue's thread; its watches are
    // children of the receiver.
    std::unique_ptr<CloudFolderWatch> m_cloudWatch;
    // A child of the receiver: the look for other processes' commits that a change of the
    // store's files asks for.
    QTimer* m_storeCheck = nullptr;
    // Likewise: the look again once a conflict copy in the cloud folder may be merged, or a
    // failed import may succeed; at m_lookAgainAt by the steady clock.
    QTimer* m_lookAgain = nullptr;
    std::chrono::milliseconds m_lookAgainAt{0};
    // On the queue's thread: the last import failed, and how long the next wait for a try is.
    bool m_importFailed = false;
    std::chrono::milliseconds m_retryWait{0};
    std::atomic<bool> m_exportScheduled = false;
    std::atomic<bool> m_importsHeld = false;
};

} // namespace Platform
