#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <exception>

// Logs a failed to-do read or write caught as `failure`, on the to-do category, naming
// the caller `in`; a store error keeps its code.
ZORIM_APP_EXPORT void logTodoFailure(const std::exception_ptr& failure, const QString& in);
