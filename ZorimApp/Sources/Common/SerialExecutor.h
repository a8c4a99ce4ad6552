#pragma once

#include "Resumption.h"
#include "ZorimAppExport.h"

#include <coroutine>
#include <deque>
#include <memory>

// Lets coroutines run one at a time, in the order they asked: each awaits `turn()`
// and holds the returned Turn while it works; dropping it admits the next one on a
// later turn of the thread's event loop. Use it from one thread with an event loop.
// A coroutine still waiting for its turn when the application ends fails with
// Platform::ApplicationEnded, so that none stays suspended.
class ZORIM_APP_EXPORT SerialExecutor
{
    struct State
    {
        bool isBusy = false;
        std::deque<std::shared_ptr<Platform::Resumption>> waiting;
    };

public:
    class ZORIM_APP_EXPORT Turn
    {
    public:
        explicit Turn(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&&) = delete;
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        ~Turn();

    private:
        std::shared_ptr<State> m_state;
    };

    class ZORIM_APP_EXPORT Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        bool await_ready();
        bool await_suspend(std::coroutine_handle<> waiter);
        Turn await_resume();

    private:
        std::shared_ptr<State> m_state;
        std::shared_ptr<Platform::Resumption> m_resumption;
    };

    Awaiter turn() { return Awaiter(m_state); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
