#pragma once

#include <QUrl>
#include <QtGlobal>

#if defined(PLATFORM_URLOPENER_LIBRARY)
#define PLATFORM_URLOPENER_EXPORT Q_DECL_EXPORT
#else
#define PLATFORM_URLOPENER_EXPORT Q_DECL_IMPORT
#endif

namespace Platform {

// Stands for the platform's question "can this address be opened?" and its opening of
// addresses. The desktop names the program for a scheme in its MIME associations
// ("x-scheme-handler/<scheme>" in mimeapps.list or an applications folder's
// mimeinfo.cache); opening goes through QDesktopServices, which also honours handlers the
// program registered itself.
class PLATFORM_URLOPENER_EXPORT UrlOpener
{
public:
    // Whether the desktop names a program for the address's scheme.
    static bool canOpen(const QUrl& url);
    // Hands the address to its program; false when it is invalid or nothing took it.
    static bool open(const QUrl& url);
};

} // namespace Platform
