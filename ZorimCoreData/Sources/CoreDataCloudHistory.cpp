/*
 * Reports what other authors write into the store. A remote-change notification queues a run on a
 * pool of one thread; the run fetches the history after the last token, hands the transactions to
 * the callback and then moves the token on, in memory and in a file, so that the next run starts
 * from there. The container and the token are used both by callers and by the pool's thread, so
 * one mutex guards them. The observer holds the run queue instead of the tracker, and the
 * destructor waits for a run under way before the members go.
 */
#include "CoreDataCloudHistory.h"

#include "ManagedObjectContext.h"
#include "NotificationCenter.h"
#include "PersistentStoreCoordinator.h"
#include "Predicate.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThreadPool>
#include <atomic>

using namespace Platform;

// The history runs, one at a time in notification order. The observer holds them too, since a
// post already under way may still reach it while the tracker goes: a run then finds no
// tracker and does nothing.
struct CoreDataCloudHistory::Runs
{
    explicit Runs(CoreDataCloudHistory* tracker)
        : tracker(tracker)
    {
        // With a single thread two runs cannot overlap, so each starts from the token the one
        // before it has left.
        queue.setMaxThreadCount(1);
    }

    void schedule()
    {
        queue.start([this] {
            // The tracker waits in end() for a run that found it.
            if (CoreDataCloudHistory* const current = tracker)
                current->processPersistentHistory();
        });
    }

    // Called by the tracker as it goes, never on the queue's thread.
    void end()
    {
        // The pointer goes first: a run starting after this finds null, clear() drops those still
        // queued, and the wait covers one that had already read the pointer. On the queue's own
        // thread the wait would be for itself.
        tracker = nullptr;
        queue.clear();
        queue.waitForDone();
    }

    // Declared before the queue, so destroyed after it: the pool's destructor waits for its runs,
    // and they still read this pointer.
    std::atomic<CoreDataCloudHistory*> tracker;
    QThreadPool queue;
};

std::shared_ptr<CoreDataCloudHistory> CoreDataCloudHistory::create(const QString& transactionAuthor,
                                                                   std::optional<QString> storeURL,
                                                                   UpdatedRemote updatedRemote)
{
    // The constructor is protected, which std::make_shared cannot reach.
    std::shared_ptr<CoreDataCloudHistory> tracker(
        new CoreDataCloudHistory(transactionAuthor, std::move(storeURL), std::move(updatedRemote)));
    try {
        // An unreadable token is reported before the caller has the returned pointer, so the
        // callback cannot count on it yet. The tracker is returned all the same, without a token.
        tracker->loadToken();
    } catch (const ObjectStoreError& error) {
        tracker->m_updatedRemote(error);
    }
    return tracker;
}

CoreDataCloudHistory::CoreDataCloudHistory(const QString& transactionAuthor, std::optional<QString> storeURL,
                                           UpdatedRemote updatedRemote)
    : m_transactionAuthor(transactionAuthor)
    , m_tokenDirectoryName(transactionAuthor + QStringLiteral("Tokens"))
    , m_storeURL(storeURL.value_or(PersistentContainer::defaultDirectoryURL()))
    , m_updatedRemote(updatedRemote ? std::move(updatedRemote) : [](const RemoteHistoryResult&) {})
    , m_runs(std::make_shared<Runs>(this))
{
}

CoreDataCloudHistory::~CoreDataCloudHistory()
{
    // Both steps finish in the destructor's body, while the mutex, the token and the callback that
    // a run uses still exist.
    NotificationCenter::defaultCenter().removeObservers(this);
    m_runs->end();
}

std::shared_ptr<PersistentContainer> CoreDataCloudHistory::container() const
{
    QMutexLocker lock(&m_mutex);
    // Null once the container's owners have let go of it; a run then ends without fetching.
    return m_container.lock();
}

void CoreDataCloudHistory::setContainer(const std::shared_ptr<PersistentContainer>& container)
{
    QMutexLocker lock(&m_mutex);
    m_container = container;
}

std::optional<PersistentHistoryToken> CoreDataCloudHistory::lastHistoryToken() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastHistoryToken;
}

void CoreDataCloudHistory::setLastHistoryToken(std::optional<PersistentHistoryToken> token)
{
    QMutexLocker lock(&m_mutex);
    m_lastHistoryToken = std::move(token);
}

// Gives the token file's path and makes its folder on the way, so it can throw even when only
// reading. Author "ZorimCoreData" with the store in "/data" gives
// "/data/ZorimCoreDataTokens/token.data".
QString CoreDataCloudHistory::tokenURL() const
{
    const QString folder = QDir(m_storeURL).filePath(m_tokenDirectoryName);
    if (!QFileInfo::exists(folder) && !PrivateFiles::makeFolder(folder))
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                               QStringLiteral("cannot create the token folder %1").arg(folder));
    return QDir(folder).filePath(QStringLiteral("token.data"));
}

void CoreDataCloudHistory::loadToken()
{
    QByteArray bytes;
    try {
        QFile file(tokenURL());
        if (!file.open(QIODevice::ReadOnly))
            return;
        bytes = file.readAll();
    } catch (const ObjectStoreError&) {
        return; // no folder: as if there were no token yet
    }
    // Bytes that cannot be decoded throw and leave the token unset, unlike a file that cannot be
    // opened, which counts as a first start.
    auto token = PersistentHistoryToken::fromBytes(bytes);
    if (!token)
        throw ObjectStoreError(ObjectStoreError::InvalidHistoryToken,
                               QStringLiteral("the saved history token cannot be read"));
    setLastHistoryToken(std::move(token));
}

void CoreDataCloudHistory::saveToken(const PersistentHistoryToken& token)
{
    // Set in memory before the file is tried: if writing fails, later runs still go on from here,
    // and only a new tracker starts again from the older file. QSaveFile replaces that file on
    // commit() alone, so a failed write leaves it whole.
    setLastHistoryToken(token);
    const QByteArray bytes = token.toBytes();
    QSaveFile file(tokenURL());
    if (!file.open(QIODevice::WriteOnly) || !PrivateFiles::restrict(file) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw ObjectStoreError(ObjectStoreError::StoreIOFailed,
                               QStringLiteral("cannot write the history token: %1").arg(file.errorString()));
}

void CoreDataCloudHistory::startStoreRemoteChangeNotification(const std::shared_ptr<PersistentContainer>& container)
{
    setContainer(container);
    auto& center = NotificationCenter::defaultCenter();
    // Without this, a second call would add a registration beside the first, for the same run
    // queue.
    center.removeObservers(this);
    const void* sender = container ? container->persistentStoreCoordinator().get() : nullptr;
    center.addObserver(
        PersistentStoreRemoteChangeNotification, sender, [runs = m_runs](const Notification&) { runs->schedule(); },
        this);
}

void CoreDataCloudHistory::processPersistentHistory()
{
    const auto container = this->container();
    if (!container)
        return;
    const auto context = container->newBackgroundContext();
    // The block captures locals by reference, which holds because performAndWait returns only
    // after it has run.
    context->performAndWait([&] {
        auto request = PersistentHistoryChangeRequest::fetchHistory(lastHistoryToken());
        request.setPredicate(Predicate::notEqual(QStringLiteral("author"), m_transactionAuthor));
        QList<PersistentHistoryTransaction> transactions;
        try {
            transactions = context->execute(request).transactions;
        } catch (const ObjectStoreError& error) {
            m_updatedRemote(error);
            return;
        }
        // Reported before the token is saved: a process that ends in between gets the batch again
        // instead of losing it. The callback must therefore bear repeats, and empty batches too,
        // since the check for those comes after.
        m_updatedRemote(RemoteHistory{container, transactions});
        if (transactions.isEmpty())
            return;
        try {
            saveToken(transactions.last().token());
        } catch (const ObjectStoreError& error) {
            m_updatedRemote(error);
        }
    });
}

// Not to be called from updatedRemote during a run, which would then wait for its own end.
void CoreDataCloudHistory::waitForPendingRuns()
{
    m_runs->queue.waitForDone();
}
