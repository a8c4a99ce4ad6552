#pragma once

#include <QObject>

class QFileSystemWatcher;
class QTimer;

namespace Platform {

class NotificationRecord;

// Follows the notification record for what other connections commit, of this program or
// another, without polling: a commit writes to the record's files, and once they have been
// still for a moment a look at the record's header tells whether another connection committed.
// Lives on the thread that made it, with the record it looks through.
class NotificationRecordWatch : public QObject
{
    Q_OBJECT

public:
    NotificationRecordWatch(NotificationRecord& record, QObject* parent = nullptr);

signals:
    // Another connection committed a change, or the record came to be.
    void changed();

private:
    // Follows the folder, and the record's files that are there.
    void follow();
    void look();

    NotificationRecord& m_record;
    QFileSystemWatcher* m_watcher;
    QTimer* m_look;
};

} // namespace Platform
