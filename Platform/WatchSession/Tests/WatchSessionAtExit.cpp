// The last owner of a session lets go of it inside a delegate callback, on the session's own
// thread, and main returns without running events again. That thread cannot wait for itself;
// it must still be waited for and deleted as the application object goes, on main's thread,
// and not be left to an event that nothing delivers then.
#include "TemporaryHome.h"
#include "WatchSession.h"
#include "WatchSessionDelegate.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>

using Platform::WatchSession;

namespace {

// Static, so that a deletion after main returned still finds it.
std::atomic<QThread*> sessionThreadDeletedOn = nullptr;

// Holds the session until it has activated, then lets go of it there.
class ReleasingDelegate : public Platform::WatchSessionDelegate
{
public:
    std::shared_ptr<WatchSession> session;
    QSemaphore letGo;

    void sessionActivationDidComplete(WatchSession&, WatchSession::ActivationState,
                                      const std::optional<QString>&) override
    {
        QObject::connect(QThread::currentThread(), &QObject::destroyed,
                         [] { sessionThreadDeletedOn = QThread::currentThread(); });
        session.reset();
        letGo.release();
    }
    void sessionDidBecomeInactive(WatchSession&) override { }
    void sessionDidDeactivate(WatchSession&) override { }
};

} // namespace

int main(int argc, char* argv[])
{
    QThread* const mainThread = QThread::currentThread();
    {
        QCoreApplication application(argc, argv);
        TemporaryHome home;
        const auto delegate = std::make_shared<ReleasingDelegate>();
        delegate->session = std::make_shared<WatchSession>(home.filePath("group/watch.sock"));
        delegate->session->setDelegate(delegate);
        delegate->session->activate();
        delegate->letGo.acquire();
    }
    if (sessionThreadDeletedOn != mainThread) {
        std::fputs("the session's thread was not ended by the application object's end\n", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
