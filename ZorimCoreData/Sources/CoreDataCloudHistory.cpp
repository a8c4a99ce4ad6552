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

using namespace Platform;

namespace {
// The tracker whose history run this thread is in, if any.
thread_local const CoreDataCloudHistory* trackerInRun = nullptr;
} // namespace

std::shared_ptr<CoreDataCloudHistory> CoreDataCloudHistory::create(const QString& transactionAuthor,
                                                                   std::optional<QString> storeURL,
                                                                   UpdatedRemote updatedRemote)
{
    std::shared_ptr<CoreDataCloudHistory> tracker(
        new CoreDataCloudHistory(transactionAuthor, std::move(storeURL), std::move(updatedRemote)));
    try {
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
    , m_historyQueue(new QThreadPool)
{
    m_historyQueue->setMaxThreadCount(1);
}

CoreDataCloudHistory::~CoreDataCloudHistory()
{
    NotificationCenter::defaultCenter().removeObservers(this);
    // A run may hold the last reference; its queue cannot wait for itself, so the
    // queue then goes once the run has returned.
    if (trackerInRun == this)
        m_historyQueue->deleteLater();
    else
        delete m_historyQueue;
}

std::shared_ptr<PersistentContainer> CoreDataCloudHistory::container() const
{
    QMutexLocker lock(&m_mutex);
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
    auto token = PersistentHistoryToken::fromBytes(bytes);
    if (!token)
        throw ObjectStoreError(ObjectStoreError::InvalidHistoryToken,
                               QStringLiteral("the saved history token cannot be read"));
    setLastHistoryToken(std::move(token));
}

void CoreDataCloudHistory::saveToken(const PersistentHistoryToken& token)
{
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
    center.removeObservers(this);
    const void* sender = container ? container->persistentStoreCoordinator().get() : nullptr;
    std::weak_ptr<CoreDataCloudHistory> weakSelf = weak_from_this();
    center.addObserver(
        PersistentStoreRemoteChangeNotification, sender,
        [weakSelf](const Notification&) {
            if (auto self = weakSelf.lock())
                self->processStoreRemoteChanges();
        },
        this);
}

void CoreDataCloudHistory::processStoreRemoteChanges()
{
    std::weak_ptr<CoreDataCloudHistory> weakSelf = weak_from_this();
    m_historyQueue->start([weakSelf] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        trackerInRun = self.get();
        self->processPersistentHistory();
        self.reset();
        trackerInRun = nullptr;
    });
}

void CoreDataCloudHistory::processPersistentHistory()
{
    const auto container = this->container();
    if (!container)
        return;
    const auto context = container->newBackgroundContext();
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

void CoreDataCloudHistory::waitForPendingRuns()
{
    m_historyQueue->waitForDone();
}
