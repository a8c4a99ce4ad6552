#include "StoreMonitor.h"
#include "ChangeHub.h"
#include "CloudFolderWatch.h"
#include "CloudMirror.h"
#include "ObjectStoreError.h"
#include "PrivateFiles.h"
#include "SerialQueue.h"
#include "SqliteStore.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QTimer>

namespace Platform {

namespace {
// Debug lines only when asked for: its look after every save would send one from its own thread.
Q_LOGGING_CATEGORY(lcMonitor, "zorim.objectstore.monitor", QtInfoMsg)
constexpr int exportDelayMs = 100;
constexpr int storeCheckDelayMs = 5;
// A failed import is tried again after this long, twice as long after each failure in a row,
// up to the longest: a disk that was full may have room again at any time.
constexpr std::chrono::milliseconds firstRetryWait = std::chrono::seconds(1);
constexpr std::chrono::milliseconds longestRetryWait = std::chrono::minutes(5);
} // namespace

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
    m_queue.reset(); // stops the thread with its watcher and timers before the rest goes
}

void StoreMonitor::start()
{
    m_watcher = new QFileSystemWatcher(m_queue->receiver());
    m_storeCheck = new QTimer(m_queue->receiver());
    m_storeCheck->setSingleShot(true);
    m_storeCheck->setInterval(storeCheckDelayMs);
    QObject::connect(m_storeCheck, &QTimer::timeout, m_storeCheck, [this] {
        // Followed again before the look, which then finds what was committed meanwhile.
        followStore();
        checkStore();
    });
    m_lookAgain = new QTimer(m_queue->receiver());
    m_lookAgain->setSingleShot(true);
    // Not early, which would find the copy not settled yet and look once more.
    m_lookAgain->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_lookAgain, &QTimer::timeout, m_lookAgain, [this] {
        // The steady clock decides, also one that a test sets.
        if (m_hub->steadyNow() < m_lookAgainAt)
            lookAgainAt(m_lookAgainAt);
        else
            checkUnlessHeld();
    });
    QObject::connect(m_watcher, &QFileSystemWatcher::fileChanged, m_watcher, [this] {
        // One look after the changes of a moment: a commit's writes come as several changes,
        // and saves in quick succession need no look each. Not restarted, so that a steady
        // stream of saves still gets its looks. Till then the store's files are not followed:
        // each write would tell the watch and wake this thread again.
        if (!m_storeCheck->isActive()) {
            m_watcher->removePaths(storeFiles());
            m_storeCheck->start();
        }
    });
    if (m_mirror) {
        PrivateFiles::makeFolder(m_mirror->folder());
        m_cloudWatch = std::make_unique<CloudFolderWatch>(
            m_mirror->folder(), [this] { return m_mirror->followedLogs(); }, [this] { checkUnlessHeld(); },
            m_queue->receiver());
        m_cloudWatch->follow();
    }
    followStore();
    // What arrived while the store was closed and what an earlier run saved but could not
    // write out, once the store's opening, which waits for this start, is over.
    m_queue->async([this] { check(); });
}

QStringList StoreMonitor::storeFiles() const
{
    // Commits of any connection reach the write-ahead log, checkpoints the store file.
    return {m_store->path(), m_store->path() + QStringLiteral("-wal")};
}

void StoreMonitor::followStore()
{
    // A file replaced or removed is no longer followed.
    const QStringList followed = m_watcher->files();
    QStringList added;
    for (const QString& path : storeFiles()) {
        if (!followed.contains(path) && QFileInfo::exists(path))
            added.append(path);
    }
    if (!added.isEmpty())
        m_watcher->addPaths(added);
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
            // A save that succeeded may mean room on the disk again for an import that failed.
            if (m_importFailed && !m_importsHeld)
                check();
            else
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
    qCDebug(lcMonitor) << "Exchanging changes of" << m_store->path();
    if (m_mirror) {
        std::optional<std::chrono::milliseconds> again;
        bool imported = false;
        try {
            // A long import is announced in parts as it goes.
            again = m_mirror->importChanges(m_hub->now(), m_hub->steadyNow(),
                                            [this](SavedChanges arrived) { checkStore(std::move(arrived)); });
            imported = true;
            // Own saves, and the line that tells the peers what was imported.
            exportChanges();
            m_mirror->pruneHistory(m_hub->now());
            m_mirror->foldUnusedLogs(m_hub->now());
        } catch (const ObjectStoreError& error) {
            qCWarning(lcMonitor) << error.message();
        }
        m_importFailed = !imported;
        if (imported)
            m_retryWait = {};
        else
            again = retryMoment();
        lookAgainAt(again);
    }
    checkStore();
}

std::chrono::milliseconds StoreMonitor::retryMoment()
{
    m_retryWait =
        m_retryWait == std::chrono::milliseconds(0) ? firstRetryWait : qMin(2 * m_retryWait, longestRetryWait);
    qCInfo(lcMonitor).nospace() << "Trying the import into " << m_store->path() << " again after the next save, or in "
                                << m_retryWait.count() / 1000.0 << " s";
    return m_hub->steadyNow() + m_retryWait;
}

void StoreMonitor::lookAgainAt(std::optional<std::chrono::milliseconds> moment)
{
    if (!moment) {
        m_lookAgain->stop();
        return;
    }
    m_lookAgainAt = *moment;
    // A wait longer than a QTimer takes is looked at again in steps.
    constexpr qint64 longestWaitMs = 60 * 60 * 1000;
    m_lookAgain->start(int(qBound<qint64>(0, qint64((*moment - m_hub->steadyNow()).count()), longestWaitMs)));
}

void StoreMonitor::checkUnlessHeld()
{
    if (m_importsHeld)
        checkStore();
    else
        check();
}

void StoreMonitor::checkStore(SavedChanges arrived)
{
    // Reads only: this runs after every save of this process too, and a write here would
    // change the files it follows.
    try {
        const bool imported = !arrived.changes.isEmpty();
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
