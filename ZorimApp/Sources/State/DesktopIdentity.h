#pragma once

#include "ZorimAppExport.h"

#include <QString>

// How docks, task switchers and notification daemons know the app: by the name its menu entry
// shows, its icon, and the entry itself, which is named by the bundle identifier.
namespace DesktopIdentity {

inline const QString displayName = QStringLiteral("Zorim");

// Gives the running application its entry's name and its icon for every window; needs the
// bundle identifier set and a QGuiApplication.
ZORIM_APP_EXPORT void apply();

} // namespace DesktopIdentity
