#pragma once

#include "ZorimAppExport.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// A localisation table file: entries `"key" = "value";` with /* */ and // comments
// and the escapes \" \\ \n \t \r and \UXXXX. The file is untrusted: anything
// malformed rejects the whole table rather than yielding half of it.
namespace StringsTable {

ZORIM_APP_EXPORT std::optional<QHash<QString, QString>> parse(const QByteArray& contents);
// None when the file is missing, too large or malformed.
ZORIM_APP_EXPORT std::optional<QHash<QString, QString>> load(const QString& filePath);

} // namespace StringsTable
