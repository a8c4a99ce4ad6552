#pragma once

#include "ZorimCoreDataExport.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

// Zip archives of the store backup, over minizip: no password, no folders of our own.
namespace ZipArchive {

class ZORIM_COREDATA_EXPORT Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes an archive holding each file under its base name, replacing any archive at
// that path only once the new one is complete.
ZORIM_COREDATA_EXPORT void create(const QString& archivePath, const QStringList& files);

// Unpacks every entry into the folder, overwriting files there. Refuses the whole
// archive, writing nothing, when an entry could land outside the folder (absolute
// names, "..", links); throws when the archive cannot be read completely.
// Returns the extracted files' names relative to the folder.
ZORIM_COREDATA_EXPORT QStringList extract(const QString& archivePath, const QString& folder);

} // namespace ZipArchive
