#pragma once

#include "Bundle.h"

#include <QString>
#include <optional>

namespace Platform {

// Stands for the platform's file-system containers. Everything lies under one home
// folder: the environment variable ZORIM_HOME, or the user's data folder.
// Paths are computed at every call so tests can move the home between cases.
class PLATFORM_BUNDLE_EXPORT Containers
{
public:
    static QString home();

    // The shared folder of an application group, created on first use; none when
    // the group name is not a valid folder name.
    static std::optional<QString> appGroup(const QString& groupIdentifier);

    // The program's temporary folder, created on first use.
    static QString temporaryDirectory();

    // Where a store goes when it is given no folder.
    static QString defaultStoreDirectory();
};

} // namespace Platform
