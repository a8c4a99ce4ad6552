#include "SerialExecutor.h"

bool SerialExecutor::Awaiter::await_ready()
{
    if (m_state->isBusy)
        return false;
    m_state->isBusy = true;
    return true;
}

bool SerialExecutor::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_resumption = Platform::Resumption::of(waiter);
    if (m_resumption->hasEnded())
        return false;
    m_state->waiting.push_back(m_resumption);
    return true;
}

SerialExecutor::Turn SerialExecutor::Awaiter::await_resume()
{
    if (m_resumption && m_resumption->hasEnded())
        throw Platform::ApplicationEnded();
    return Turn(m_state);
}

SerialExecutor::Turn::~Turn()
{
    if (!m_state)
        return;
    // The executor stays busy: the turn passes straight to the next waiter, which runs
    // outside the frame of the coroutine that is finishing here. Waiters the application's
    // end has failed are passed over.
    while (!m_state->waiting.empty()) {
        const std::shared_ptr<Platform::Resumption> next = m_state->waiting.front();
        m_state->waiting.pop_front();
        if (next->answer())
            return;
    }
    m_state->isBusy = false;
}
