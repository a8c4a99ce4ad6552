#pragma once

#include "NotificationRequest.h"

#include <QList>
#include <functional>
#include <optional>

namespace Platform {

// Everything the notification centre keeps between runs, in one JSON file under the home
// folder. The app's centre and the delivery agent both change it, each change read, applied
// and written atomically under a lock in the app-group folder, so neither undoes the other's.
struct PLATFORM_LOCALNOTIFICATIONS_EXPORT NotificationRecord
{
    struct Pending
    {
        NotificationRequest request;
        std::optional<QDateTime> nextTriggerDate;
    };

    std::optional<bool> authorized;
    int badge = 0;
    QList<Pending> pending;
    // Due notifications the desktop could not show, kept until the app has told the user.
    QList<DeliveredNotification> unshown;
    // The file is there but not a record.
    bool damaged = false;

    static QString path();
    // What can be read of the file, logging what cannot; empty when absent.
    static NotificationRecord read(const QString& file = path());
    // Applies a change to the file as it is now; the record as written, or none (logged) when it
    // could not be written.
    static std::optional<NotificationRecord> update(const std::function<void(NotificationRecord&)>& change,
                                                    const QString& file = path());

    // Takes out the requests due at `now`: a one-time request leaves, a repeating one waits for
    // its next date. One due more than a day before (the machine was off or asleep) is not
    // delivered, only logged.
    QList<DeliveredNotification> takeDue(const QDateTime& now);
    std::optional<QDateTime> earliestTriggerDate() const;
    // The clock was set or the time zone changed: each calendar trigger still ahead of `now`
    // is aimed again at its next date in the zone of the moment.
    void rearm(const QDateTime& now);
};

} // namespace Platform
