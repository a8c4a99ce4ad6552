#pragma once

#include "Defaults.h"

#include <QString>
#include <memory>
#include <utility>

namespace Platform {

// Typed accessor of one key of a user-defaults suite, with a default. Caches nothing:
// every read goes to the suite, so a value written anywhere is what the next read returns.
template<typename T>
class DefaultsValue
{
public:
    DefaultsValue(QString key, T value)
        : m_container(Defaults::standard())
        , m_key(std::move(key))
        , m_value(std::move(value))
    {
    }

    // A suite the platform refuses falls back to the standard suite.
    DefaultsValue(const QString& suiteName, QString key, T value)
        : m_container(Defaults::suite(suiteName))
        , m_key(std::move(key))
        , m_value(std::move(value))
    {
        if (!m_container)
            m_container = Defaults::standard();
    }

    const std::shared_ptr<Defaults>& container() const { return m_container; }
    const QString& key() const { return m_key; }
    const T& value() const { return m_value; }

    // The stored value when it is a T, else the default. Never writes.
    T wrappedValue() const { return m_container->value<T>(m_key).value_or(m_value); }

    // Unconditional: also stores a value equal to what is there, or the default.
    void setWrappedValue(const T& newValue) { m_container->setObject(m_key, QVariant::fromValue(newValue)); }

    // Read, change, write back, as for `counter += 1`.
    template<typename Change>
    void modify(Change&& change)
    {
        T current = wrappedValue();
        std::forward<Change>(change)(current);
        setWrappedValue(current);
    }

private:
    std::shared_ptr<Defaults> m_container;
    QString m_key;
    T m_value;
};

} // namespace Platform
