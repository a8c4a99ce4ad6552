#pragma once

#include "ZorimAppExport.h"

#include <QDateTime>

// The one source of "now" in the application. Tests pin the moment so that
// everything computed from the current time is reproducible.
class ZORIM_APP_EXPORT Clock
{
public:
    Clock() = delete;

    // The pinned moment when one is set, else the system time; in local time.
    static QDateTime now();

    static void pin(const QDateTime& moment);
    static void unpin();
};
