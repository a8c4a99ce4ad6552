/*
 * Reads the whole archive into memory and turns each failure on the way into an Error.
 */
#include "ZipDocuments.h"

#include <QFile>

QByteArray ZipDocuments::fileWrapper() const
{
    if (!url)
        throw Error("noURL");
    QFile file(*url);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(*url, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    // readAll() returns bytes even after a failure, so the file's error state is what tells a
    // broken read from an empty archive.
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("cannot read %1: %2").arg(*url, file.errorString()).toStdString());
    return bytes;
}
