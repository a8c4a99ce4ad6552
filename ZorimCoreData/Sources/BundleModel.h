#pragma once

#include "ZorimCoreDataExport.h"

#include "ManagedObjectModel.h"

#include <QString>
#include <memory>

// The store framework's own bundle, which holds the compiled object model.
ZORIM_COREDATA_EXPORT extern const QString coreDataBundleIdentifier;

// Loads the object model "<name>.momd" of the store framework's bundle. Without it the
// program cannot work at all, so it stops with "Error initializing mom".
ZORIM_COREDATA_EXPORT std::shared_ptr<const Platform::ManagedObjectModel> bundleModel(const QString& name);
