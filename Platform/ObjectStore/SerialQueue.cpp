#include "SerialQueue.h"

#include "SpinBeforeSleep.h"

#include <OrphanedThreads.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSemaphore>
#include <QThread>
#include <exception>

namespace Platform {

SerialQueue::SerialQueue(Kind kind, const QString& name)
    : m_receiver(new QObject)
{
    if (kind == Kind::MainThread) {
        if (auto* app = QCoreApplication::instance())
            m_receiver->moveToThread(app->thread());
        return;
    }
    m_thread = new QThread;
    m_thread->setObjectName(name);
    m_spin = SpinBeforeSleep::make();
    // Emitted on the new thread, its event dispatcher made.
    QObject::connect(m_thread, &QThread::started, [spin = m_spin] { spin->keepCurrentThread(); });
    m_receiver->moveToThread(m_thread);
    // Timers and watchers made in the work stop on their own thread: the receiver and its
    // children are deleted there as the thread ends, also after the application has gone.
    QObject::connect(m_thread, &QThread::finished, [receiver = m_receiver] { delete receiver; });
    m_thread->start();
}

SerialQueue::~SerialQueue()
{
    // Work still queued is dropped together with the receiver.
    if (!m_thread) {
        QMetaObject::invokeMethod(m_receiver, &QObject::deleteLater, Qt::QueuedConnection);
        return;
    }
    m_thread->quit();
    if (QThread::currentThread() == m_thread) {
        // The last owner let go from inside the queue's own work, which cannot wait for itself.
        OrphanedThreads::adopt(m_thread);
        return;
    }
    m_thread->wait();
    delete m_thread;
}

bool SerialQueue::isCurrent() const
{
    return QThread::currentThread() == m_receiver->thread();
}

void SerialQueue::async(std::function<void()> work)
{
    if (!m_spin) {
        QMetaObject::invokeMethod(m_receiver, std::move(work), Qt::QueuedConnection);
        return;
    }
    QMetaObject::invokeMethod(
        m_receiver,
        [spin = m_spin, work = std::move(work)] {
            spin->taken();
            work();
        },
        Qt::QueuedConnection);
    m_spin->posted();
}

void SerialQueue::sync(const std::function<void()>& work)
{
    if (isCurrent()) {
        work();
        return;
    }
    QSemaphore done;
    std::exception_ptr error;
    async([&] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        done.release();
    });
    done.acquire();
    if (error)
        std::rethrow_exception(error);
}

} // namespace Platform
