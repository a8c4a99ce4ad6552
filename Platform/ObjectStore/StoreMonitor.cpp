#include "StoreMonitor.h"
#include "ChangeHub.h"
#include "CloudMirror.h"
#include "ObjectStoreError.h"
#include "PrivateFiles.h"
#include "SerialQueue.h"
#include "SqliteStore.h"

#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QTimer>

namespace Platform {

namespace {
Q_LOGGING_CATEGORY(lcMonitor, "zorim.objectstore.monitor")
constexpr int checkIntervalMs = 2000;
constexpr int exportDelayMs = 100;
}

StoreMonitor::StoreMonitor(std::shared_ptr<SqliteStore> store, std::unique_ptr<CloudMirror> mirror,
                           std::shared_ptr<ChangeHub> hub, bool postsRemoteChanges)
    : m_store(std::move(store))
    , m_mirror(std::move(mirror))
    , m_hub(std::move(hub))
    , m_postsRemoteChanges(postsRemoteChanges)
    , m_queue(std::make_unique<SerialQueue>(SerialQueue::Kind::OwnThread, QStringLiteral("StoreMonitor")))
{
    m_queue->sync([this] { start(); });
}

StoreMonitor::~StoreMonitor()
{
    m_queue.reset(); // stops the thread with its timer and watcher before the rest goes
}

void StoreMonitor::start()
{
    auto* timer = new QTimer(m_queue->receiver());
    QObject::connect(timer, &QTimer::timeout, timer, [this] { check(); });
    timer->start(checkIntervalMs);
    if (m_mirror) {
        PrivateFiles::makeFolder(m_mirror->folder());
        auto* watcher = new QFileSystemWatcher({m_mirror->folder()}, m_queue->receiver());
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, [this] { check(); });
        exportChanges(); // what an earlier run saved but could not write out
    }
}

void StoreMonitor::scheduleExport()
{
    if (m_exportScheduled.exchange(true))
        return;
    // The receiver, not m_queue: while the monitor goes away its queue runs what is left
    // with m_queue already cleared, and the timer then dies with the receiver unfired.
    m_queue->async([this, receiver = m_queue->receiver()] {
        QTimer::singleShot(exportDelayMs, receiver, [this] {
            // Cleared before the outbox is read: a save that found an export pending has
            // committed its changes by then.
            m_exportScheduled = false;
            exportChanges();
        });
    });
}

void StoreMonitor::syncNow()
{
    m_queue->sync([this] { check(); });
}

void StoreMonitor::exportChanges()
{
    if (!m_mirror)
        return;
    try {
        m_mirror->exportChanges(m_hub->now());
    } catch (const ObjectStoreError& error) {
        qCWarning(lcMonitor) << error.message();
    }
}

void StoreMonitor::check()
{
    try {
        SavedChanges arrived = m_mirror ? m_mirror->importChanges(m_hub->now()) : SavedChanges();
        const bool imported = !arrived.changes.isEmpty();
        // Own saves, and the line that tells the peers what was imported.
        exportChanges();
        if (m_mirror)
            m_mirror->pruneHistory(m_hub->now());
        bool otherCommit = false;
        arrived.changes.append(m_store->takeForeignChanges(&otherCommit).changes);
        m_hub->distribute(arrived, nullptr);
        if (m_postsRemoteChanges && (imported || otherCommit))
            m_hub->postRemoteChange(m_store->path());
    } catch (const ObjectStoreError& error) {
        qCWarning(lcMonitor) << error.message();
    }
}

} // namespace Platform
