#include "OrphanedThreads.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QThread>
#include <utility>

namespace Platform {

namespace {

struct Adopted
{
    QMutex mutex;
    QList<QThread*> threads;
    bool endsWithApplication = false;
};

Adopted& adopted()
{
    // Never destroyed: a thread may be adopted by whatever lets go of it last.
    static Adopted* const all = new Adopted;
    return *all;
}

void end(const QList<QThread*>& threads)
{
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
}

void endAll()
{
    Adopted& all = adopted();
    QList<QThread*> threads;
    {
        QMutexLocker locker(&all.mutex);
        threads.swap(all.threads);
        all.endsWithApplication = false;
    }
    end(threads);
}

} // namespace

void OrphanedThreads::adopt(QThread* thread)
{
    Adopted& all = adopted();
    QList<QThread*> finished;
    bool endWithApplication = false;
    {
        QMutexLocker locker(&all.mutex);
        all.threads.removeIf([&finished](QThread* adoptedThread) {
            const bool over = adoptedThread->isFinished();
            if (over)
                finished.append(adoptedThread);
            return over;
        });
        all.threads.append(thread);
        endWithApplication = !std::exchange(all.endsWithApplication, true);
    }
    // The application object calls its post routines before it goes, so before main returns.
    if (endWithApplication)
        qAddPostRoutine(&endAll);
    end(finished);
}

} // namespace Platform
