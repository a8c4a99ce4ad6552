#include "SerialExecutor.h"

#include <QTimer>

bool SerialExecutor::Awaiter::await_ready()
{
    if (m_state->isBusy)
        return false;
    m_state->isBusy = true;
    return true;
}

SerialExecutor::Turn::~Turn()
{
    if (!m_state)
        return;
    if (m_state->waiting.empty()) {
        m_state->isBusy = false;
        return;
    }
    // The executor stays busy: the turn passes straight to the next waiter, which runs
    // outside the frame of the coroutine that is finishing here.
    const std::coroutine_handle<> next = m_state->waiting.front();
    m_state->waiting.pop_front();
    QTimer::singleShot(0, [next] { next.resume(); });
}
