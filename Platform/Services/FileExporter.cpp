#include "FileExporter.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>

namespace Platform {

QString FileExporter::defaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void FileExporter::write(const QByteArray& bytes, const QString& destination)
{
    QSaveFile file(destination);
    // The error number is taken right after the call that failed, before anything else runs.
    // Flushed first: the commit would take a failed flush of its buffer for a whole file.
    errno = 0;
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() && file.commit();
    const int systemError = errno;
    if (!written)
        throw Error(QStringLiteral("cannot write %1: %2").arg(destination, file.errorString()).toStdString(),
                    systemError);
}

} // namespace Platform
