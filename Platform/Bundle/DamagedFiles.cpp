/*
 * Moves a file and its companions to a new name as one step: either all that exist are renamed, or
 * those already moved are put back.
 */
#include "DamagedFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace Platform {

std::optional<QString> DamagedFiles::setAside(const QString& path, const QStringList& companionSuffixes)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmsszzz'Z'"));
    // A name is free only if its companions' names are free too, or a later rename would run into
    // an old file.
    const auto taken = [&](const QString& name) {
        if (QFileInfo::exists(name))
            return true;
        for (const QString& suffix : companionSuffixes) {
            if (QFileInfo::exists(name + suffix))
                return true;
        }
        return false;
    };
    QString kept = path + QStringLiteral(".damaged-") + stamp;
    // The first name has no number, so the second try ends in "-2" and the third in "-3".
    for (int n = 2; taken(kept); ++n)
        kept = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);

    // The file goes first: if it cannot be moved, nothing has to be undone.
    if (!QFile::rename(path, kept))
        return std::nullopt;
    QStringList moved;
    for (const QString& suffix : companionSuffixes) {
        if (!QFileInfo::exists(path + suffix))
            continue;
        if (!QFile::rename(path + suffix, kept + suffix)) {
            // A companion left behind would be taken for one of whatever comes in the file's place.
            for (const QString& back : std::as_const(moved))
                QFile::rename(kept + back, path + back);
            QFile::rename(kept, path);
            return std::nullopt;
        }
        moved.append(suffix);
    }
    return kept;
}

} // namespace Platform
