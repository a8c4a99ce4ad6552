#include "UrlOpener.h"

#include <QDesktopServices>
#include <algorithm>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringList>

Q_LOGGING_CATEGORY(urlOpenerLog, "zorim.platform.urlopener")

namespace Platform {

namespace {

// The association files in the order the desktop reads them.
QStringList associationFiles()
{
    QStringList files;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << folder + QStringLiteral("/mimeapps.list");
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        files << folder + QStringLiteral("/applications/mimeapps.list");
        files << folder + QStringLiteral("/applications/mimeinfo.cache");
    }
    return files;
}

// Whether the file names at least one program for the type outside its removed associations.
bool namesProgram(const QString& path, const QString& mimeType)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString key = mimeType + QLatin1Char('=');
    bool inRemoved = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inRemoved = line == QLatin1String("[Removed Associations]");
            continue;
        }
        if (inRemoved || !line.startsWith(key))
            continue;
        const QStringList programs = line.mid(key.size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!programs.isEmpty())
            return true;
    }
    return false;
}

} // namespace

bool UrlOpener::canOpen(const QUrl& url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    const QString mimeType = QStringLiteral("x-scheme-handler/") + url.scheme().toLower();
    const QStringList files = associationFiles();
    return std::any_of(files.cbegin(), files.cend(),
                       [&](const QString& path) { return namesProgram(path, mimeType); });
}

bool UrlOpener::open(const QUrl& url)
{
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    qCInfo(urlOpenerLog) << "the desktop cannot open" << url.toString();
    return false;
}

} // namespace Platform
