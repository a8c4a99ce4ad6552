/*
 * Resolves resource names against one root, compiled in unless overridden, and answers only for
 * files that exist.
 */
#include "AppResources.h"

#include "Override.h"

#include <QFileInfo>
#include <atomic>

namespace {
Override<QString> overriddenRoot;
std::atomic<quint64> rootRevisionNumber = 0;
} // namespace

QString AppResources::root()
{
    return overriddenRoot.value().value_or(QStringLiteral(":/ZorimApp/Resources"));
}

void AppResources::setRoot(const std::optional<QString>& folder)
{
    overriddenRoot.set(folder);
    // Counted up after the root is set, so a reader that sees the new number also finds the new
    // root.
    ++rootRevisionNumber;
}

quint64 AppResources::rootRevision()
{
    return rootRevisionNumber;
}

std::optional<QString> AppResources::path(const QString& relativePath)
{
    const QString candidate = root() + QLatin1Char('/') + relativePath;
    if (!QFileInfo::exists(candidate))
        return std::nullopt;
    return candidate;
}

QUrl AppResources::imageUrl(const QString& name)
{
    // A slash would let the name reach outside the Images folder's own entries.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    for (const char* extension : {".svg", ".png"}) {
        if (const auto found = path(QStringLiteral("Images/") + name + QLatin1String(extension))) {
            // Compiled-in paths start with ":", so ":/a.svg" becomes "qrc:/a.svg".
            if (found->startsWith(QLatin1Char(':')))
                return QUrl(QStringLiteral("qrc") + *found);
            return QUrl::fromLocalFile(*found);
        }
    }
    return {};
}
