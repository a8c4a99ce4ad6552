#pragma once

#include "Resumption.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace Platform {

// An awaitable that runs work through an enqueue function (a serial queue's asynchronous
// perform) and resumes the awaiting coroutine on the awaiting thread's event loop, with the
// work's result or rethrowing what the work threw. On the application's thread it throws
// ApplicationEnded instead when the application ends first (also when the queue dropped the
// work); a result that comes later is dropped.
template<typename Result>
class QueueHop
{
public:
    using Enqueue = std::function<void(std::function<void()>)>;

    QueueHop(Enqueue enqueue, std::function<Result()> work)
        : m_enqueue(std::move(enqueue))
        , m_work(std::move(work))
        , m_outcome(std::make_shared<Outcome>())
    {
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        m_resumption = Resumption::of(awaiting, Resumption::Answer::soon);
        if (m_resumption->hasEnded())
            return false;
        m_enqueue([outcome = m_outcome, work = std::move(m_work), resumption = m_resumption] {
            Outcome answer;
            try {
                if constexpr (std::is_void_v<Result>) {
                    work();
                    answer.value.emplace();
                } else {
                    answer.value.emplace(work());
                }
            } catch (...) {
                answer.error = std::current_exception();
            }
            resumption->answer([&] {
                if (answer.value)
                    outcome->value.emplace(std::move(*answer.value));
                outcome->error = answer.error;
            });
        });
        return true;
    }

    Result await_resume()
    {
        if (m_resumption->hasEnded())
            throw ApplicationEnded();
        if (m_outcome->error)
            std::rethrow_exception(m_outcome->error);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*m_outcome->value);
    }

private:
    struct VoidValue
    {
    };
    struct Outcome
    {
        std::optional<std::conditional_t<std::is_void_v<Result>, VoidValue, Result>> value;
        std::exception_ptr error;
    };

    Enqueue m_enqueue;
    std::function<Result()> m_work;
    std::shared_ptr<Outcome> m_outcome;
    std::shared_ptr<Resumption> m_resumption;
};

} // namespace Platform
