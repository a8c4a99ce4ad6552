/*
 * Starts an Xvfb server as a child process, connects to it as an X client, and through that
 * connection finds windows by title and asks them to close. The constructor sets m_display once
 * the server has reported its display number and the connection stands; after a failure it stays
 * null, and waitForWindow() then returns 0 at once. requestClose() needs the open connection. The
 * destructor closes it before ending the server.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

const QString server = QStringLiteral("Xvfb");

// Xlib hands its error handlers no user data, so the handler that stood before the wait is kept
// here, both for the errors passed on and for putting it back.
XErrorHandler otherErrors = nullptr;

// Programs make and destroy windows of their own at any time (a graphics driver's hidden
// window while it sets up a context): one listed a moment ago may be gone when asked about.
int ignoringVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return otherErrors ? otherErrors(display, error) : 0;
}

QString windowName(Display* display, Window window)
{
    XTextProperty property;
    if (!XGetWMName(display, window, &property) || !property.value)
        return {};
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(property.value), int(property.nitems));
    XFree(property.value);
    return name;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

bool VirtualDisplay::isAvailable()
{
    return !QStandardPaths::findExecutable(server).isEmpty();
}

VirtualDisplay::VirtualDisplay()
{
    // The server picks a free display itself and writes its number to the given descriptor.
    m_server.start(server,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("600x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted())
        return;
    QDeadlineTimer deadline(10000);
    // A pass waits at most 100 ms. A server that exits ends the loop early, and the empty line
    // read after it leaves the display unset.
    while (!m_server.canReadLine() && !deadline.hasExpired() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(100);
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty())
        return;
    m_name = QStringLiteral(":") + QString::fromLatin1(number);
    m_display = XOpenDisplay(m_name.toLocal8Bit().constData());
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_display)
        XCloseDisplay(m_display);
    m_server.terminate();
    m_server.waitForFinished();
}

unsigned long VirtualDisplay::waitForWindow(const QString& title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The requests below wait for their replies, so their errors come while this stands.
    otherErrors = XSetErrorHandler(&ignoringVanishedWindows);
    const auto restore = qScopeGuard([] { XSetErrorHandler(otherErrors); });
    while (m_display && !deadline.hasExpired()) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        Window found = 0;
        // No window manager is started here that would reparent windows, so top-level windows are
        // direct children of the root and one level of the tree is enough.
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !found; ++i) {
                if (windowName(m_display, children[i]) == title && isViewable(m_display, children[i]))
                    found = children[i];
            }
            XFree(children);
        }
        if (found)
            return found;
        QThread::msleep(50);
    }
    return 0;
}

void VirtualDisplay::requestClose(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_display, window, False, NoEventMask, &event);
    // XSendEvent() merely queues the request; without the flush it could stay in this client's
    // buffer.
    XFlush(m_display);
}
