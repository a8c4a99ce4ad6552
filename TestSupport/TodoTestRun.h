#pragma once

#include <qcoro/qcorotask.h>

// Whether the task ran to its end without throwing. QCoro's waitFor never returns
// from a task that throws, so the failure is caught inside a coroutine first.
inline QCoro::Task<bool> succeeded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

inline bool succeeds(QCoro::Task<> task)
{
    return QCoro::waitFor(succeeded(std::move(task)));
}
