#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <QUuid>
#include <optional>

// The canonical text of a UUID: 36 characters, upper-case hexadecimal in groups
// of 8-4-4-4-12.
ZORIM_APP_EXPORT QString uuidText(const QUuid& id);
// Reads that form in either letter case; none for anything else.
ZORIM_APP_EXPORT std::optional<QUuid> uuidFromText(QStringView text);
