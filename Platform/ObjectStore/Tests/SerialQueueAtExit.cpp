// The last owner of a queue lets go of it from inside the queue's own work, and main returns.
// That thread cannot wait for itself; it must still be waited for and gone as the application
// object goes, on main's thread, and not be left to a thread of its own that may outlive main.
#include "SerialQueue.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>

using Platform::SerialQueue;

namespace {

// Static, so that a deletion after main returned still finds it.
std::atomic<QThread*> queueThreadDeletedOn = nullptr;

} // namespace

int main(int argc, char* argv[])
{
    QThread* const mainThread = QThread::currentThread();
    {
        QCoreApplication application(argc, argv);
        auto queue = std::make_shared<SerialQueue>(SerialQueue::Kind::OwnThread, QStringLiteral("released"));
        QObject::connect(queue->receiver()->thread(), &QObject::destroyed,
                         [] { queueThreadDeletedOn = QThread::currentThread(); });
        QSemaphore mainLetGo;
        QSemaphore workLetGo;
        queue->async([held = queue, &mainLetGo, &workLetGo]() mutable {
            mainLetGo.acquire();
            held.reset();
            workLetGo.release();
        });
        queue.reset();
        mainLetGo.release();
        workLetGo.acquire();
    }
    if (queueThreadDeletedOn != mainThread) {
        std::fputs("the queue's thread was not ended by the application object's end\n", stderr);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
