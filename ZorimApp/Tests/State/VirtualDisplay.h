#pragma once

#include <QProcess>
#include <QString>

struct _XDisplay;

// A virtual X display (Xvfb) for running the real program as a user would, and the one
// thing a window manager does that the tests need: the close button's request.
class VirtualDisplay
{
public:
    // Starts Xvfb on a free display; isRunning() tells whether that worked.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    static bool isAvailable();
    bool isRunning() const { return m_display != nullptr; }
    // The value of DISPLAY for programs shown on it.
    QString name() const { return m_name; }

    // The top-level window with this title once it is shown, 0 if none came within the time.
    unsigned long waitForWindow(const QString& title, int timeoutMs);
    // What a window manager sends when its close button is pressed (WM_DELETE_WINDOW).
    void requestClose(unsigned long window);

private:
    QProcess m_server;
    QString m_name;
    _XDisplay* m_display = nullptr;
};
