#pragma once

#include "ObjectStoreExport.h"

#include <QMutex>
#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>

class QObject;

namespace Platform {

class SpinBeforeSleep;

// What a coroutine of the application's thread meets when the application ends while it
// still waits for its answer.
class PLATFORM_OBJECTSTORE_EXPORT ApplicationEnded : public std::runtime_error
{
public:
    ApplicationEnded();
};

// The one resumption of a suspended coroutine, on the thread it suspended on. The first
// answer decides: an answer from any thread posts the resumption to the thread's event loop;
// the end of the application (the destruction of its QCoreApplication) resumes every
// coroutine of the application's thread still waiting at once, failing it with
// ApplicationEnded. So no frame stays suspended when the application has gone: each goes on,
// finishes and frees itself. An awaiter makes one in await_suspend, does not suspend when it
// has already ended, and checks hasEnded() in await_resume.
class PLATFORM_OBJECTSTORE_EXPORT Resumption : public std::enable_shared_from_this<Resumption>
{
public:
    enum class Answer {
        whenever,
        // Within microseconds as a rule: the application's thread polls for it a moment
        // before it sleeps (SpinBeforeSleep).
        soon,
    };

    // On the thread that suspends.
    static std::shared_ptr<Resumption> of(std::coroutine_handle<> awaiting, Answer expected = Answer::whenever);

    // From any thread. The first answer runs `record` (the awaiting side reads what it wrote
    // once resumed) and posts the resumption; returns false, doing nothing, when the
    // coroutine was answered before, or by the application's end.
    bool answer(const std::function<void()>& record = {});
    bool hasEnded() const;

private:
    friend class ApplicationThreadResumptions;

    Resumption(std::coroutine_handle<> awaiting, QObject* resumer, bool isOnApplicationThread,
               std::shared_ptr<SpinBeforeSleep> spin = {});

    // On the coroutine's thread, once.
    void resume();
    // The application is ending: answers with the end unless an answer came first, and
    // resumes now, since its event loop will not run again.
    void endNow();

    const std::coroutine_handle<> m_awaiting;
    // The application thread's one resumer, or an object made for this resumption on
    // another thread.
    QObject* const m_resumer;
    const bool m_isOnApplicationThread;
    // The application thread's, for an answer expected soon.
    const std::shared_ptr<SpinBeforeSleep> m_spin;
    mutable QMutex m_mutex;
    bool m_isAnswered = false;
    bool m_hasEnded = false;
    bool m_isResumed = false;
};

} // namespace Platform
