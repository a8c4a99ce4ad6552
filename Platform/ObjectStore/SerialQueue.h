#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QThread;

namespace Platform {

class SpinBeforeSleep;

// A serial queue: work runs one item at a time, in order, either on a thread of its own
// (with an event loop, so timers and watchers made in its work run there) or on the
// application's main thread. A thread of its own stays awake for a moment after its work,
// for the next work that a caller awaiting the last one posts.
class SerialQueue
{
public:
    enum class Kind { OwnThread, MainThread };

    SerialQueue(Kind kind, const QString& name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    bool isCurrent() const;
    void async(std::function<void()> work);
    // Runs work and waits for it; at once when called on the queue. Rethrows what work threw.
    void sync(const std::function<void()>& work);
    // An object living on the queue's thread, to parent timers and watchers made there.
    QObject* receiver() const { return m_receiver; }

private:
    QThread* m_thread = nullptr; // null for the main thread
    QObject* m_receiver = nullptr;
    std::shared_ptr<SpinBeforeSleep> m_spin; // a thread of its own only
};

} // namespace Platform
