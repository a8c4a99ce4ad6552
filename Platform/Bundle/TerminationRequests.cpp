/*
 * Turns termination signals into a Qt signal by way of a pipe: the handler writes a byte, and a
 * notifier wakes the listening thread, which emits received().
 */
#include "TerminationRequests.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

constexpr int requests[] = {SIGTERM, SIGINT, SIGHUP};
// Written by the handler, read on the thread that listens.
int pipeEnds[2] = {-1, -1};

void setHandler(void (*handler)(int))
{
    struct sigaction action
    {
    };
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int request : requests)
        sigaction(request, &action, nullptr);
}

void onRequest(int)
{
    // Back to the default action first, so that the next request ends the process.
    setHandler(SIG_DFL);
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationRequests::TerminationRequests(QObject* parent)
    : QObject(parent)
{
    Q_ASSERT(pipeEnds[0] < 0);
    // Non-blocking ends keep the handler from waiting on a full pipe and let the reading loop
    // below stop once the pipe is empty.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("Cannot follow termination requests: no pipe");
        return;
    }
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) { }
        emit received();
    });
    // Installed last, when the pipe the handler writes to is there.
    setHandler(onRequest);
}

TerminationRequests::~TerminationRequests()
{
    if (!m_notifier)
        return;
    // The handlers go before the pipe is closed, or a late request would write to a closed
    // descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

} // namespace Platform
