#include "FailureReason.h"

#include "Localized.h"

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
