#include "SystemClockChanges.h"

#include "NotificationsLog.h"

#include <QFileInfo>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace Platform {

namespace {
const QStringList zoneFiles{QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};
} // namespace

SystemClockChanges::SystemClockChanges(QObject* parent)
    : QObject(parent)
    , m_zoneFiles(this)
{
    m_clockTimer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_clockTimer < 0 || !armClockTimer()) {
        qCWarning(notificationsLog) << "a set clock goes unnoticed: no cancelable timer," << strerror(errno);
    } else {
        m_notifier = new QSocketNotifier(m_clockTimer, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SystemClockChanges::clockTimerCanceled);
    }
    connect(&m_zoneFiles, &QFileSystemWatcher::fileChanged, this, [this] {
        // A zone file replaced by a new one is a new file to watch.
        watchZoneFiles();
        emit changed();
    });
    watchZoneFiles();
}

SystemClockChanges::~SystemClockChanges()
{
    if (m_clockTimer >= 0)
        close(m_clockTimer);
}

// A timer at the end of time, canceled by the kernel whenever the clock is set.
bool SystemClockChanges::armClockTimer()
{
    itimerspec never{};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    return timerfd_settime(m_clockTimer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void SystemClockChanges::clockTimerCanceled()
{
    std::uint64_t expirations = 0;
    // ECANCELED: the clock was set; the timer must be armed again either way.
    const bool canceled = read(m_clockTimer, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
    if (!armClockTimer())
        qCWarning(notificationsLog) << "cannot follow the clock any more:" << strerror(errno);
    if (canceled)
        emit changed();
}

void SystemClockChanges::watchZoneFiles()
{
    for (const QString& file : zoneFiles) {
        if (QFileInfo::exists(file) && !m_zoneFiles.files().contains(file))
            m_zoneFiles.addPath(file);
    }
}

} // namespace Platform
