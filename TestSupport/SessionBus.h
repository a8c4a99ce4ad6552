#pragma once

#include <QProcess>
#include <QString>

// A session bus of its own (dbus-daemon) for as long as it lives, as a desktop session has one.
// Programs given its address never fall back to starting a bus themselves, which forks the
// whole threaded process.
class SessionBus
{
public:
    // Starts dbus-daemon; isRunning() tells whether that worked.
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    static bool isAvailable();
    bool isRunning() const { return !m_address.isEmpty(); }
    // The value of DBUS_SESSION_BUS_ADDRESS for programs on it.
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
