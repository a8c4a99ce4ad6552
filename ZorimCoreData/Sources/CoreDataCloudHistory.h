#pragma once

#include "ZorimCoreDataExport.h"

#include "ObjectStoreError.h"
#include "PersistentContainer.h"
#include "PersistentHistory.h"

#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

struct ZORIM_COREDATA_EXPORT RemoteHistory
{
    std::shared_ptr<Platform::PersistentContainer> container;
    QList<Platform::PersistentHistoryTransaction> transactions;
};

// What the history tracker reports: a batch of other authors' transactions, or an error.
using RemoteHistoryResult = std::variant<RemoteHistory, Platform::ObjectStoreError>;
using UpdatedRemote = std::function<void(const RemoteHistoryResult&)>;

// Follows what other authors (above all the cloud import) write into the store: reads the
// persistent history after the last processed token, reports each batch, and keeps the
// token in "<storeURL>/<author>Tokens/token.data" so the next run resumes there.
// Runs never keep the tracker: it ends where its owner lets go of it, which waits for the run
// under way, drops those queued and stops the observing. So the owner must not let go of it
// from inside updatedRemote.
class ZORIM_COREDATA_EXPORT CoreDataCloudHistory
{
public:
    // A token file that cannot be read is reported through updatedRemote at once.
    static std::shared_ptr<CoreDataCloudHistory>
    create(const QString& transactionAuthor, std::optional<QString> storeURL, UpdatedRemote updatedRemote = {});
    virtual ~CoreDataCloudHistory();

    virtual std::shared_ptr<Platform::PersistentContainer> container() const;
    virtual void setContainer(const std::shared_ptr<Platform::PersistentContainer>& container);
    virtual std::optional<Platform::PersistentHistoryToken> lastHistoryToken() const;
    virtual void setLastHistoryToken(std::optional<Platform::PersistentHistoryToken> token);

    QString transactionAuthor() const { return m_transactionAuthor; }
    QString tokenDirectoryName() const { return m_tokenDirectoryName; }
    QString storeURL() const { return m_storeURL; }

    // Observes the container's remote changes, replacing an earlier registration.
    void startStoreRemoteChangeNotification(const std::shared_ptr<Platform::PersistentContainer>& container);

    // Moves the token and writes it to the token file; throws ObjectStoreError.
    virtual void saveToken(const Platform::PersistentHistoryToken& token);

    // Waits until the queued history runs have finished.
    void waitForPendingRuns();

protected:
    CoreDataCloudHistory(const QString& transactionAuthor, std::optional<QString> storeURL,
                         UpdatedRemote updatedRemote);

private:
    struct Runs;

    void loadToken();
    QString tokenURL() const;
    void processPersistentHistory();

    const QString m_transactionAuthor;
    const QString m_tokenDirectoryName;
    const QString m_storeURL;
    const UpdatedRemote m_updatedRemote;
    mutable QMutex m_mutex;
    std::weak_ptr<Platform::PersistentContainer> m_container;
    std::optional<Platform::PersistentHistoryToken> m_lastHistoryToken;
    const std::shared_ptr<Runs> m_runs;
};
