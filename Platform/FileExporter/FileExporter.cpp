/*
 * Chooses a folder for exports and writes bytes so that the destination changes only once all are
 * written.
 */
#include "FileExporter.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace Platform {

QString FileExporter::defaultFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder serves when there is no documents folder.
    return QDir(documents).exists() ? documents : QDir::homePath();
}

void FileExporter::write(const QByteArray& bytes, const QString& destination)
{
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("cannot write %1: %2").arg(destination, file.errorString()).toStdString());
    // Without a commit QSaveFile drops its temporary file, and an earlier export stays.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("cannot write %1: %2").arg(destination, file.errorString()).toStdString());
}

} // namespace Platform
