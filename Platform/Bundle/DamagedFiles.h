#pragma once

#include "Bundle.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

// A file the program cannot read is moved out of the way, byte for byte as it was, under a
// name of its own beside it, so that nothing written in its place replaces what it may still
// hold and its user can hand it on.
class PLATFORM_BUNDLE_EXPORT DamagedFiles
{
public:
    // Renames the file to "<path>.damaged-<UTC time>" (a number added when that is taken),
    // and each companion "<path><suffix>" that exists to the new name with the same suffix.
    // The new path; none, with everything left as it was, when the files could not be moved.
    static std::optional<QString> setAside(const QString& path, const QStringList& companionSuffixes = {});
};

} // namespace Platform
