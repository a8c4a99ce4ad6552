#include "Resumption.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>
#include <vector>

namespace Platform {

ApplicationEnded::ApplicationEnded()
    : std::runtime_error("the application ended before the answer came")
{
}

// The coroutines of the application's thread waiting for an answer, all resumed when the
// application goes. Used on that thread only.
class ApplicationThreadResumptions
{
public:
    static ApplicationThreadResumptions& instance()
    {
        static ApplicationThreadResumptions resumptions;
        return resumptions;
    }

    // An object of the application's thread that is never deleted, to post resumptions to
    // even while the application object goes away.
    QObject* resumer()
    {
        static QObject* const resumer = new QObject;
        return resumer;
    }

    // Follows the resumption until it resumes; false while the application is ending.
    bool add(std::shared_ptr<Resumption> resumption)
    {
        if (m_application != QCoreApplication::instance()) {
            // The first wait of this application: it is followed to the application's end.
            m_application = QCoreApplication::instance();
            m_isEnding = false;
            qAddPostRoutine(&ApplicationThreadResumptions::endAll);
        }
        if (m_isEnding)
            return false;
        m_waiting.push_back(std::move(resumption));
        return true;
    }

    void remove(const Resumption* resumption)
    {
        std::erase_if(m_waiting, [resumption](const auto& waiting) { return waiting.get() == resumption; });
    }

private:
    // Runs as the application object is destroyed, before its pending events are dropped.
    static void endAll()
    {
        ApplicationThreadResumptions& self = instance();
        self.m_isEnding = true;
        // What a resumed coroutine awaits now ends at once, without being added.
        const auto waiting = std::exchange(self.m_waiting, {});
        for (const auto& resumption : waiting)
            resumption->endNow();
        // A later wait follows the application anew (another one may come at the same address).
        self.m_application = nullptr;
    }

    const QCoreApplication* m_application = nullptr;
    bool m_isEnding = false;
    std::vector<std::shared_ptr<Resumption>> m_waiting;
};

Resumption::Resumption(std::coroutine_handle<> awaiting, QObject* resumer, bool isOnApplicationThread)
    : m_awaiting(awaiting)
    , m_resumer(resumer)
    , m_isOnApplicationThread(isOnApplicationThread)
{
}

std::shared_ptr<Resumption> Resumption::of(std::coroutine_handle<> awaiting)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return std::shared_ptr<Resumption>(new Resumption(awaiting, new QObject, false));
    ApplicationThreadResumptions& resumptions = ApplicationThreadResumptions::instance();
    std::shared_ptr<Resumption> resumption(new Resumption(awaiting, resumptions.resumer(), true));
    if (!resumptions.add(resumption)) {
        resumption->m_isAnswered = true;
        resumption->m_hasEnded = true;
    }
    return resumption;
}

bool Resumption::answer(const std::function<void()>& record)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_isAnswered)
            return false;
        m_isAnswered = true;
        if (record)
            record();
    }
    QMetaObject::invokeMethod(
        m_resumer, [self = shared_from_this()] { self->resume(); }, Qt::QueuedConnection);
    return true;
}

bool Resumption::hasEnded() const
{
    QMutexLocker locker(&m_mutex);
    return m_hasEnded;
}

void Resumption::resume()
{
    if (m_isResumed)
        return;
    m_isResumed = true;
    const auto keptWhileResuming = shared_from_this();
    if (m_isOnApplicationThread)
        ApplicationThreadResumptions::instance().remove(this);
    else
        m_resumer->deleteLater();
    m_awaiting.resume();
}

void Resumption::endNow()
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_isAnswered) {
            m_isAnswered = true;
            m_hasEnded = true;
        }
    }
    resume();
}

} // namespace Platform
