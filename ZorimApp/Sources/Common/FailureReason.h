#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <exception>

// Why a file could not be written or read, in the user's words and language, from the
// system's error number (errno); the system's own text when the number names nothing the
// user can act on.
ZORIM_APP_EXPORT QString failureReason(int systemError, const QString& systemText);

// Why a store operation failed, in the user's words: a store that is not open, the disk, or
// the error's own text.
ZORIM_APP_EXPORT QString failureReason(const std::exception_ptr& failure);
