#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <QUrl>
#include <optional>

// The application's own resources: the language folders ("en.lproj", "ko.lproj")
// and the images, compiled in under ":/ZorimApp/Resources". Tests may point the
// root at a folder of their own.
class ZORIM_APP_EXPORT AppResources
{
public:
    AppResources() = delete;

    static QString root();
    static void setRoot(const std::optional<QString>& folder);
    // Changes at every setRoot, so that what was read from the resources is read again.
    static quint64 rootRevision();

    // The path of a file under the root, or none when it does not exist.
    static std::optional<QString> path(const QString& relativePath);

    // The image of that name (SVG, else PNG) as a URL an Image can load; empty when missing.
    static QUrl imageUrl(const QString& name);
};
