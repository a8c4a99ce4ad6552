#pragma once

#include <QString>
#include <atomic>
#include <memory>

namespace Platform {

class ChangeHub;
class CloudMirror;
class SerialQueue;
class SqliteStore;

// Watches one loaded store on a thread of its own: exchanges its changes with the cloud
// folder (when mirrored) and notices commits of other processes, merging what arrives into
// the live contexts and announcing it when the store asks for remote-change notifications.
// Runs on a timer, when the cloud folder changes, and on request.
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

private:
    void start();
    void check();
    void exportChanges();

    const std::shared_ptr<SqliteStore> m_store;
    const std::unique_ptr<CloudMirror> m_mirror;
    const std::shared_ptr<ChangeHub> m_hub;
    const bool m_postsRemoteChanges;
    std::unique_ptr<SerialQueue> m_queue;
    std::atomic<bool> m_exportScheduled = false;
};

} // namespace Platform
