#pragma once

#include "PlatformServicesExport.h"

#include <QUrl>
#include <QtGlobal>

namespace Platform {

// Stands for the platform's question "can this address be opened?" and its opening of
// addresses. The desktop itself answers which program handles a scheme: xdg-mime's default
// for "x-scheme-handler/<scheme>" (xdg-utils), which knows the desktop's own rules and
// skips programs that are not installed. Opening goes through QDesktopServices, which also
// honours handlers the program registered itself.
class PLATFORM_SERVICES_EXPORT UrlOpener
{
public:
    // Whether the desktop names an installed program for the address's scheme; no when
    // xdg-utils is missing or does not answer.
    static bool canOpen(const QUrl& url);
    // Hands the address to its program; false when it is invalid or nothing took it.
    static bool open(const QUrl& url);
};

} // namespace Platform
