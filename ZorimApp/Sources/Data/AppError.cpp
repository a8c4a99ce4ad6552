/*
 * Turns whatever was thrown into an AppError that holds a reason to show, a text for the log and,
 * for store errors, a code. The exception_ptr overload rethrows to recover the type and passes
 * each std::exception to the other overload, which tries the known types first and falls back to
 * the plain text.
 */
#include "AppError.h"

#include "Common/FailureReason.h"
#include "Common/Localized.h"

#include "CoreDataBackup.h"
#include "ObjectStoreError.h"

namespace {

// The store framework's errors without words for the user in them: a store that is not
// open, or one without a file to back up.
bool hasNoStore(const Platform::ObjectStoreError& error)
{
    return error.code() == Platform::ObjectStoreError::NoPersistentStore
        || (error.domain() == QLatin1String(CoreDataBackup::errorDomain)
            && error.code() == CoreDataBackup::NoStoreLocation);
}

} // namespace

AppError::AppError(QString reason, const QString& logText, std::optional<qint64> code)
    : m_reason(std::move(reason))
    , m_logText(logText.toUtf8())
    , m_code(code)
{
}

AppError AppError::of(const std::exception& failure)
{
    // An AppError is returned as a copy, so failures passed through several layers keep their
    // first reason and code.
    if (const auto* error = dynamic_cast<const AppError*>(&failure))
        return *error;
    if (const auto* error = dynamic_cast<const Platform::ObjectStoreError*>(&failure)) {
        const QString reason = hasNoStore(*error) ? localized(QStringLiteral("failure_reason_no_store"))
                                                  : failureReason(error->systemError(), error->message());
        return AppError(reason, QString::fromUtf8(error->what()), error->code());
    }
    return AppError(QString::fromUtf8(failure.what()), QString::fromUtf8(failure.what()));
}

AppError AppError::of(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return of(error);
    } catch (...) {
    }
    // A thrown value that is no std::exception has no text to read: the reason stays empty and
    // only the log gets words.
    return AppError(QString(), QStringLiteral("unknown failure"));
}
