#pragma once

#include "ObjectStoreExport.h"

#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Platform {

// On the application's thread, an object of that thread that is never deleted, to post
// resumptions to even while the application object goes away; null on other threads.
PLATFORM_OBJECTSTORE_EXPORT QObject* applicationThreadResumer();

// An awaitable that runs work through an enqueue function (a serial queue's asynchronous
// perform) and resumes the awaiting coroutine on the awaiting thread's event loop, with the
// work's result or rethrowing what the work threw.
template<typename Result>
class QueueHop
{
public:
    using Enqueue = std::function<void(std::function<void()>)>;

    QueueHop(Enqueue enqueue, std::function<Result()> work)
        : m_enqueue(std::move(enqueue)), m_work(std::move(work)), m_outcome(std::make_shared<Outcome>())
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting)
    {
        // The resumption is posted to an object of the awaiting thread, so that it runs there;
        // off the application's thread an object made for this hop.
        QObject* shared = applicationThreadResumer();
        const bool onApplicationThread = shared != nullptr;
        QObject* resumer = onApplicationThread ? shared : new QObject;
        m_enqueue([outcome = m_outcome, work = std::move(m_work), resumer, onApplicationThread, awaiting] {
            try {
                if constexpr (std::is_void_v<Result>)
                    work();
                else
                    outcome->value.emplace(work());
            } catch (...) {
                outcome->error = std::current_exception();
            }
            QMetaObject::invokeMethod(
                resumer,
                [resumer, onApplicationThread, awaiting] {
                    if (!onApplicationThread)
                        resumer->deleteLater();
                    awaiting.resume();
                },
                Qt::QueuedConnection);
        });
    }

    Result await_resume()
    {
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_outcome->value);
    }

private:
    struct VoidValue {};
    struct Outcome
    {
        std::optional<std::conditional_t<std::is_void_v<Result>, VoidValue, Result>> value;
        std::exception_ptr error;
    };

    Enqueue m_enqueue;
    std::function<Result()> m_work;
    std::shared_ptr<Outcome> m_outcome;
};

} // namespace Platform
