#pragma once

#include "ZorimAppExport.h"

#include <QString>

// Why a file could not be written or read, in the user's words and language, from the
// system's error number (errno); the system's own text when the number names nothing the
// user can act on.
ZORIM_APP_EXPORT QString failureReason(int systemError, const QString& systemText);
