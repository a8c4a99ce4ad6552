#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class ZorimCoreData;

// Makes an archive of the store and answers its path; throws AppError when none was made.
ZORIM_APP_EXPORT QCoro::Task<QString> makeStoreBackup(ZorimCoreData& coreData);
// The folder a save dialog for a backup opens in.
ZORIM_APP_EXPORT QString backupFolder();
// Writes the archive makeStoreBackup made (none when it answered no local file) to the file
// `destination`, whole or not at all: a file it replaces stays until every byte is on the
// disk. Throws AppError when they are not, or when the archive is gone.
ZORIM_APP_EXPORT void exportStoreBackup(const std::optional<QString>& archive, const QString& destination);
