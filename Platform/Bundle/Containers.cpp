/*
 * Works out the program's folders, asking for each to be created as its path is requested. The
 * other folders are built on home(), so changing the environment variable moves all of them from
 * the next call on.
 */
#include "Containers.h"
#include "PrivateFiles.h"

#include <QDir>
#include <QStandardPaths>

namespace Platform {

namespace {
QString ensured(const QString& path)
{
    PrivateFiles::makeFolder(path);
    return QDir::cleanPath(path);
}
} // namespace

QString Containers::home()
{
    const QString configured = qEnvironmentVariable("ZORIM_HOME");
    // A variable set to nothing counts as not set.
    if (!configured.isEmpty())
        return ensured(configured);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zorim"));
}

std::optional<QString> Containers::appGroup(const QString& groupIdentifier)
{
    // The name must be a single path component: "TEAM.com.example" gives
    // "AppGroups/TEAM.com.example" under the home, while "../outside" gives none.
    if (groupIdentifier.isEmpty() || groupIdentifier.contains(QLatin1Char('/')) || groupIdentifier == QLatin1String(".")
        || groupIdentifier == QLatin1String(".."))
        return std::nullopt;
    return ensured(home() + QStringLiteral("/AppGroups/") + groupIdentifier);
}

QString Containers::temporaryDirectory()
{
    return ensured(home() + QStringLiteral("/tmp"));
}

QString Containers::defaultStoreDirectory()
{
    return ensured(home() + QStringLiteral("/Library/Application Support"));
}

} // namespace Platform
