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
    // systemError: the system's error number behind the failure (errno), 0 when there is none.
    explicit Error(const std::string& message, int systemError = 0)
        : std::runtime_error(message)
        , m_systemError(systemError)
    {
    }
    int systemError() const { return m_systemError; }

private:
    int m_systemError;
};

// Writes an archive holding each file under its base name, replacing any archive at
// that path only once the new one is complete.
ZORIM_COREDATA_EXPORT void create(const QString& archivePath, const QStringList& files);

// Thrown, before anything is written, for an archive beyond the limits it is unpacked with.
class ZORIM_COREDATA_EXPORT TooLarge : public Error
{
public:
    using Error::Error;
};

struct Limits
{
    int maxEntries = 1000;
    qint64 maxUnpackedBytes = qint64(1) << 32; // all entries together
};

// Unpacks every entry into the folder, overwriting files there. Refuses the whole
// archive, writing nothing, when an entry could land outside the folder (absolute
// names, "..", links) or the archive goes beyond the limits (entries it declares, or the
// room its unpacked size needs on the folder's disk); an entry that unpacks to more than it
// declared is damaged. Throws when the archive cannot be read completely.
// Returns the extracted files' names relative to the folder.
ZORIM_COREDATA_EXPORT QStringList extract(const QString& archivePath, const QString& folder,
                                          const Limits& limits = Limits());

} // namespace ZipArchive
