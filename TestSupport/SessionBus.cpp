/*
 * Runs a private dbus-daemon as a child process and keeps the first line it prints as the address,
 * which stays empty when the start fails.
 */
#include "SessionBus.h"

#include <QStandardPaths>

namespace {

QString daemonProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
}

} // namespace

SessionBus::SessionBus()
{
    if (!isAvailable())
        return;
    // With --nofork the daemon stays this QProcess's own child, so the destructor can end it.
    m_daemon.start(daemonProgram(),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (m_daemon.waitForReadyRead(10'000))
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

SessionBus::~SessionBus()
{
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(5'000))
        m_daemon.kill();
    m_daemon.waitForFinished();
}

bool SessionBus::isAvailable()
{
    return !daemonProgram().isEmpty();
}
