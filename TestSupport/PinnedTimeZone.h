#pragma once

#include "LocalTimeZone.h"

#include <QByteArray>
#include <ctime>

// Pins the process's local time zone, for calendar tests that must not depend
// on the machine they run on; the app's kept zone follows.
inline void pinTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
    Platform::LocalTimeZone::reload();
}
