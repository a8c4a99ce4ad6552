#pragma once

#include "PlatformServicesExport.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <stdexcept>

namespace Platform {

// Stands for the platform's file exporter once the user has picked a place (the picking is
// a save dialog of the app's views): a document lands there whole or not at all, and a file
// it replaces stays as it was until every byte of the new one is on the disk.
class PLATFORM_SERVICES_EXPORT FileExporter
{
public:
    struct PLATFORM_SERVICES_EXPORT Error : std::runtime_error
    {
        // systemError: the system's error number behind the failure (errno), 0 when unknown.
        explicit Error(const std::string& message, int systemError = 0)
            : std::runtime_error(message)
            , systemError(systemError)
        {
        }
        int systemError;
    };

    // The folder a save dialog opens in: the user's documents folder when it exists, else
    // the home folder.
    static QString defaultFolder();
    // Writes the document's bytes to the local file `destination`; throws Error when they
    // are not all on the disk.
    static void write(const QByteArray& bytes, const QString& destination);
};

} // namespace Platform
