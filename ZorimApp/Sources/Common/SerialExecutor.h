#pragma once

#include "ZorimAppExport.h"

#include <coroutine>
#include <deque>
#include <memory>

// Lets coroutines run one at a time, in the order they asked: each awaits `turn()`
// and holds the returned Turn while it works; dropping it admits the next one on a
// later turn of the thread's event loop. Use it from one thread with an event loop.
class ZORIM_APP_EXPORT SerialExecutor
{
    struct State
    {
        bool isBusy = false;
        std::deque<std::coroutine_handle<>> waiting;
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

    class Awaiter
    {
    public:
        explicit Awaiter(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {
        }
        bool await_ready();
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiting.push_back(waiter); }
        Turn await_resume() { return Turn(m_state); }

    private:
        std::shared_ptr<State> m_state;
    };

    Awaiter turn() { return Awaiter(m_state); }

private:
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
