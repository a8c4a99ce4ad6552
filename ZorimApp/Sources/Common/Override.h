#pragma once

#include <QMutex>
#include <optional>

// A value that tests may put in place of what the system provides, readable from
// any thread.
template<typename T>
class Override
{
public:
    std::optional<T> value() const
    {
        QMutexLocker lock(&m_mutex);
        return m_value;
    }

    void set(const std::optional<T>& value)
    {
        QMutexLocker lock(&m_mutex);
        m_value = value;
    }

private:
    mutable QMutex m_mutex;
    std::optional<T> m_value;
};
