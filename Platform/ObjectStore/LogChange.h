#pragma once

#include "HybridClock.h"
#include "SavedChanges.h"

#include <QHash>

namespace Platform {

// A change read from another installation's log, with its stamp; carried: the attributes
// stamped apart from it.
struct LogChange
{
    ObjectChange change;
    Stamp stamp;
    QHash<QString, Stamp> carried;

    Stamp stampOf(const QString& attribute) const { return carried.value(attribute, stamp); }
};

} // namespace Platform
