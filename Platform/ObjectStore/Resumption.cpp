#include "Resumption.h"

#include "SpinBeforeSleep.h"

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
        followApplication();
        if (m_isEnding)
            return false;
        if (resumption->m_spin)
            ++m_soonAnswers;
        m_waiting.push_back(std::move(resumption));
        return true;
    }

    void remove(const Resumption* resumption)
    {
        if (std::erase_if(m_waiting, [resumption](const auto& waiting) { return waiting.get() == resumption; })
            && resumption->m_spin)
            --m_soonAnswers;
    }

    // What keeps this application's thread from sleeping while an answer is expected soon.
    std::shared_ptr<SpinBeforeSleep> spin()
    {
        followApplication();
        return m_spin;
    }

private:
    void followApplication()
    {
        if (m_application == QCoreApplication::instance())
            return;
        // The first wait of this application: it is followed to the application's end.
        m_application = QCoreApplication::instance();
        m_isEnding = false;
        qAddPostRoutine(&ApplicationThreadResumptions::endAll);
        m_spin = SpinBeforeSleep::make([this] { return m_soonAnswers > 0; });
        m_spin->keepCurrentThread();
    }

    // Runs as the application object is destroyed, before its pending events are dropped.
    static void endAll()
    {
        ApplicationThreadResumptions& self = instance();
        self.m_isEnding = true;
        // What a resumed coroutine awaits now ends at once, without being added.
        const auto waiting = std::exchange(self.m_waiting, {});
        self.m_soonAnswers = 0;
        for (const auto& resumption : waiting)
            resumption->endNow();
        // A later wait follows the application anew (another one may come at the same address).
        self.m_application = nullptr;
    }

    const QCoreApplication* m_application = nullptr;
    bool m_isEnding = false;
    std::vector<std::shared_ptr<Resumption>> m_waiting;
    int m_soonAnswers = 0; // of m_waiting
    std::shared_ptr<SpinBeforeSleep> m_spin;
};

Resumption::Resumption(std::coroutine_handle<> awaiting, QObject* resumer, bool isOnApplicationThread,
                       std::shared_ptr<SpinBeforeSleep> spin)
    : m_awaiting(awaiting)
    , m_resumer(resumer)
    , m_isOnApplicationThread(isOnApplicationThread)
    , m_spin(std::move(spin))
{
}

std::shared_ptr<Resumption> Resumption::of(std::coroutine_handle<> awaiting, Answer expected)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return std::shared_ptr<Resumption>(new Resumption(awaiting, new QObject, false));
    ApplicationThreadResumptions& resumptions = ApplicationThreadResumptions::instance();
    std::shared_ptr<Resumption> resumption(
        new Resumption(awaiting, resumptions.resumer(), true, expected == Answer::soon ? resumptions.spin() : nullptr));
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
    if (m_spin)
        m_spin->posted();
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
    // Taken only what answer() counted as posted: at the application's end it counts nothing more.
    if (m_spin && !hasEnded())
        m_spin->taken();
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
