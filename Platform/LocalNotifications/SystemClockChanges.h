#pragma once

#include <QFileSystemWatcher>
#include <QObject>

class QSocketNotifier;

namespace Platform {

// Tells when the wall clock was set or the system's time zone changed, so that timers aimed at
// calendar dates can be aimed again. Nothing polls: the kernel cancels a real-time timer when
// the clock is set (timerfd), and the zone's files are watched. Lives on the thread that made it.
class SystemClockChanges : public QObject
{
    Q_OBJECT

public:
    explicit SystemClockChanges(QObject* parent = nullptr);
    ~SystemClockChanges() override;

signals:
    void changed();

private:
    bool armClockTimer();
    void clockTimerCanceled();
    void watchZoneFiles();

    int m_clockTimer = -1;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher m_zoneFiles;
};

} // namespace Platform
