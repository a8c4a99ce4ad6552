#pragma once

#include "ZorimAppExport.h"

#include <QString>

namespace Platform {
class ManagedObjectContext;
} // namespace Platform

// Saves a context that has changes, on its queue. A failed save is logged ("context save
// error ..."), rolled back so the context stays usable, and rethrown as ObjectStoreError.
ZORIM_APP_EXPORT void saveContext(Platform::ManagedObjectContext& context, const QString& typeName);
