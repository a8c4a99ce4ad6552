#pragma once

#include "AttributeValues.h"
#include "ZorimAppExport.h"

#include <QString>
#include <QUuid>
#include <optional>

// The canonical text of a UUID, as the store writes it: 36 characters, upper-case
// hexadecimal in groups of 8-4-4-4-12.
using Platform::AttributeValues::uuidText;
// Reads that form in either letter case; none for anything else.
ZORIM_APP_EXPORT std::optional<QUuid> uuidFromText(QStringView text);
