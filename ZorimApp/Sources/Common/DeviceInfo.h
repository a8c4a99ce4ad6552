#pragma once

#include "ZorimAppExport.h"

#include <QString>
#include <QVersionNumber>

// Facts about the device and the installed application, for the feedback mail.
// Worked out afresh on every read.
class ZORIM_APP_EXPORT DeviceInfo
{
public:
    DeviceInfo() = delete;

    // The operating system's version as "major.minor.patch", always three numbers.
    static QString osInfo();
    // The operating system's name as it calls itself ("Debian GNU/Linux 12 (bookworm)").
    static QString osName();
    // The kind of machine, as the system names it (kernel and architecture).
    static QString currentModel();
    // The main bundle's "CFBundleShortVersionString" when it is a text, else empty.
    static QString appVersion();

    static QString threePartVersion(const QVersionNumber& version);
};
