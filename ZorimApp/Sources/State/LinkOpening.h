#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <QUrl>

class ZorimControl;

// Whether a program on the desktop takes the address.
ZORIM_APP_EXPORT bool canOpenLink(const QUrl& url);
// Hands the address to the program the desktop names for it; when there is none, or it did
// not take the address, a toast on the bus says so in `unavailableText`.
ZORIM_APP_EXPORT void openLinkOrTell(ZorimControl* control, const QUrl& url, const QString& unavailableText);
