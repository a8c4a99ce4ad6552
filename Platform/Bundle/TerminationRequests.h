#pragma once

#include "Bundle.h"

#include <QObject>

class QSocketNotifier;

namespace Platform {

// The program asked from outside to end (SIGTERM as the desktop session ends, SIGINT, SIGHUP),
// heard on the thread that made this, so that it can end as when its window is closed, its
// store closed cleanly. A second request ends the program at once, as the system would have
// the first time. One at a time: the signals' handlers are the process's.
class PLATFORM_BUNDLE_EXPORT TerminationRequests : public QObject
{
    Q_OBJECT

public:
    explicit TerminationRequests(QObject* parent = nullptr);
    ~TerminationRequests() override;

signals:
    void received();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Platform
