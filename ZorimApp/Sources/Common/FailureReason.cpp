#include "FailureReason.h"

#include "Localized.h"

#include "ObjectStoreError.h"

#include <cerrno>

QString failureReason(int systemError, const QString& systemText)
{
    switch (systemError) {
    case EACCES:
    case EPERM:
        return localized(QStringLiteral("failure_reason_no_permission"));
    case EROFS:
        return localized(QStringLiteral("failure_reason_read_only"));
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return localized(QStringLiteral("failure_reason_no_room"));
    case ENOENT:
    case ENOTDIR:
        return localized(QStringLiteral("failure_reason_no_folder"));
    case EIO:
        return localized(QStringLiteral("failure_reason_disk_error"));
    default:
        return systemText;
    }
}

QString failureReason(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Platform::ObjectStoreError& error) {
        if (error.code() == Platform::ObjectStoreError::NoPersistentStore)
            return localized(QStringLiteral("failure_reason_no_store"));
        return failureReason(error.systemError(), error.message());
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return {};
}
