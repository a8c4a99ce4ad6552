#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <optional>

// A value as a log entry shows it: a text as itself, a number in decimal, an
// error by its description. An error whose type reports a numeric code(), or
// perhaps one, is a system error and keeps its code. A default-made message is absent.
class LogMessage
{
public:
    LogMessage() = default;
    LogMessage(std::nullopt_t) { }
    LogMessage(const QString& text)
        : m_text(text)
    {
    }
    LogMessage(const char* text)
        : m_text(QString::fromUtf8(text))
    {
    }
    template<typename Number>
    requires(std::integral<Number> || std::floating_point<Number>) LogMessage(Number number)
        : m_text(QString::number(number))
    {
    }
    template<typename Error>
    requires std::derived_from<Error, std::exception> LogMessage(const Error& error)
        : m_text(QString::fromUtf8(error.what()))
    {
        if constexpr (requires {
                          {
                              error.code()
                              } -> std::convertible_to<std::optional<qint64>>;
                      })
            m_errorCode = error.code();
    }
    template<typename Value>
    LogMessage(const std::optional<Value>& value)
    {
        if (value)
            *this = LogMessage(*value);
    }

    bool isAbsent() const { return !m_text.has_value(); }
    // The textual form, or the empty text when absent.
    QString text() const { return m_text.value_or(QString()); }
    // Present only for system errors.
    std::optional<qint64> errorCode() const { return m_errorCode; }

private:
    std::optional<QString> m_text;
    std::optional<qint64> m_errorCode;
};
