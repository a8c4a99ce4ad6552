#pragma once

#include "NotificationRequest.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// Everything the notification centre keeps between runs, in one SQLite file under the home
// folder, which the app's centre and the delivery agent both change and follow. A change is
// one transaction that writes the rows it touches, so one request added or removed, or the
// badge set, costs the same however many requests are pending. The file is read as untrusted:
// what cannot be read is left out and logged; a file that is no record at all reads as empty,
// and is set aside at the first write. The record of earlier versions, a JSON file beside it,
// is carried over when the file is first made, and then removed.
// One object is one connection, used by one thread at a time.
class PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationRecord
{
public:
    struct Pending
    {
        NotificationRequest request;
        std::optional<QDateTime> nextTriggerDate;
    };

    static QString path();

    explicit NotificationRecord(const QString& file = path());
    ~NotificationRecord();
    NotificationRecord(const NotificationRecord&) = delete;
    NotificationRecord& operator=(const NotificationRecord&) = delete;

    // The file and what SQLite writes beside it: a commit changes one of them.
    QStringList files() const;

    // Reads of the file as it is now.
    std::optional<bool> authorized();
    int badge();
    // In the order they were added.
    QList<Pending> pending();
    // Due notifications the desktop could not show, kept until the app has told the user.
    QList<DeliveredNotification> unshown();
    std::optional<QDateTime> earliestTriggerDate();
    // The file is there but not a record.
    bool isDamaged();
    // Whether another connection, of this program or another, committed a change since the
    // last call; the first call that finds the file counts as one. A look at the file's header
    // once no connection is writing, whatever the record holds.
    bool hasChangedElsewhere();

    // Writes: each is one transaction of its own, or a part of the one `transaction` runs. False
    // (logged) when it could not be written; then nothing of the transaction is.
    // Replaces the pending request with the same identifier in its place, or comes last. One
    // that stands as it is is not written.
    bool add(const Pending& pending);
    bool remove(const QStringList& identifiers);
    bool removeAll();
    bool setAuthorized(bool authorized);
    bool setBadge(int badge);
    bool keepUnshown(const QList<DeliveredNotification>& unshown);
    bool forgetUnshown(const QList<DeliveredNotification>& told);
    // Takes out the requests due at `now`: a one-time request leaves, a repeating one waits for
    // its next date. One due more than a day before (the machine was off or asleep) is not
    // delivered, only logged. None when it could not be written.
    std::optional<QList<DeliveredNotification>> takeDue(const QDateTime& now);
    // The clock was set or the time zone changed: each calendar trigger still ahead of `now`
    // is aimed again at its next date in the zone of the moment.
    bool rearm(const QDateTime& now);
    // Runs the writes of `work` as one transaction, which `work` returning false rolls back.
    bool transaction(const std::function<bool()>& work);

private:
    class Connection;
    std::unique_ptr<Connection> d;
};

} // namespace Platform
