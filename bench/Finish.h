#pragma once

#include <QCoreApplication>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <variant>

namespace BenchmarkDetail {

// What an awaited call ended with.
template<typename T>
struct Settled
{
    bool done = false;
    std::exception_ptr failure;
    std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>> value;
};

template<typename T>
QCoro::Task<> settle(QCoro::Task<T>& task, Settled<T>& settled)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
        } else {
            T value = co_await task;
            settled.value.emplace(std::move(value));
        }
    } catch (...) {
        settled.failure = std::current_exception();
    }
    settled.done = true;
}

} // namespace BenchmarkDetail

// Awaits a store call as the app's GUI thread does, inside the thread's running event
// loop; QCoro::waitFor would add a loop made and torn down for every call to each figure.
template<typename T>
T finish(QCoro::Task<T> task)
{
    BenchmarkDetail::Settled<T> settled;
    QCoro::Task<> settling = BenchmarkDetail::settle(task, settled);
    while (!settled.done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (settled.failure)
        std::rethrow_exception(settled.failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*settled.value);
}
