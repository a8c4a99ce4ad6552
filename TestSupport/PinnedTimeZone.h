#pragma once

#include "LocalTimeZone.h"

#include <QByteArray>
#include <QDate>
#include <QScopeGuard>
#include <QTest>
#include <ctime>

// Pins the process's local time zone, for calendar tests that must not depend
// on the machine they run on; the app's kept zone follows.
inline void pinTimeZone(const QByteArray& zone)
{
    qputenv("TZ", zone);
    tzset();
    Platform::LocalTimeZone::reload();
}

// Puts the process's zone back as it was once the returned guard goes.
[[nodiscard]] inline auto zoneRestoredAtEnd()
{
    return qScopeGuard([zone = qgetenv("TZ")] {
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
        Platform::LocalTimeZone::reload();
    });
}

// Two installations' zones and the day both plan for: a day apart, an hour apart, and one
// across the end of summer time.
inline void addZonePairs()
{
    QTest::addColumn<QByteArray>("zoneA");
    QTest::addColumn<QByteArray>("zoneB");
    QTest::addColumn<QDate>("day");
    QTest::newRow("Seoul and Los Angeles")
        << QByteArray("Asia/Seoul") << QByteArray("America/Los_Angeles") << QDate(2026, 12, 20);
    QTest::newRow("Berlin and UTC") << QByteArray("Europe/Berlin") << QByteArray("UTC") << QDate(2026, 12, 20);
    // Summer time ends in Berlin on the night of 25 October.
    QTest::newRow("across the end of summer time")
        << QByteArray("Europe/Berlin") << QByteArray("America/New_York") << QDate(2026, 10, 25);
}
