#pragma once

#include "ZorimAppExport.h"

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

// The one failure the data layer hands up: whatever the store or the disk threw, with the
// words a person reads and the text for the log. Screens catch this and nothing else.
class ZORIM_APP_EXPORT AppError : public std::exception
{
public:
    AppError(QString reason, const QString& logText, std::optional<qint64> code = std::nullopt);

    // The failure caught as `failure` in these terms: a store error's words from its code
    // or the system's error number, another error's own text.
    static AppError of(const std::exception_ptr& failure);
    static AppError of(const std::exception& failure);

    // Calls `work` and throws what it throws as an AppError.
    template<typename Work>
    static auto passedOn(Work&& work) -> decltype(work())
    {
        try {
            return work();
        } catch (...) {
            throw of(std::current_exception());
        }
    }

    // Awaits `task` and throws what it throws as an AppError.
    template<typename T>
    static QCoro::Task<T> passedOn(QCoro::Task<T> task)
    {
        std::exception_ptr failure;
        try {
            co_return co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        throw of(failure);
    }

    // Why it failed, in the user's words and language.
    const QString& reason() const { return m_reason; }
    const char* what() const noexcept override { return m_logText.constData(); }
    // The store's code behind it, kept for the log; none for another failure.
    std::optional<qint64> code() const { return m_code; }

private:
    QString m_reason;
    QByteArray m_logText;
    std::optional<qint64> m_code;
};
