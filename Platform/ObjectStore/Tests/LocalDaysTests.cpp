#include <LocalDays.h>
#include <LocalTimeZone.h>

#include <QDateTime>
#include <QTest>
#include <QTimeZone>
#include <ctime>

using namespace Platform;

// The days LocalDays tells, from the kept zone, must be the ones the C library's rules for the
// system's zone give for every instant, across changes to and from summer time, also where a
// change skips midnight or a whole day.
class LocalDaysTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_zone = qgetenv("TZ"); }
    void cleanup()
    {
        if (m_zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_zone);
        tzset();
        LocalTimeZone::reload();
    }

    void aDayIsTheZonesDayOfTheInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("no summer time") << QByteArray("UTC") << QDate(2026, 3, 1) << QDate(2026, 4, 1);
        QTest::newRow("summer time at night, both ways")
            << QByteArray("Europe/Berlin") << QDate(2026, 3, 20) << QDate(2026, 11, 5);
        QTest::newRow("summer time starting at midnight")
            << QByteArray("America/Sao_Paulo") << QDate(2018, 10, 25) << QDate(2019, 2, 25);
        QTest::newRow("a day skipped whole") << QByteArray("Pacific/Apia") << QDate(2011, 12, 25) << QDate(2012, 1, 5);
        QTest::newRow("half an hour of summer time")
            << QByteArray("Australia/Lord_Howe") << QDate(2026, 3, 30) << QDate(2026, 4, 10);
        QTest::newRow("half an hour off the hour")
            << QByteArray("America/St_Johns") << QDate(2026, 3, 1) << QDate(2026, 3, 15);
    }
    void aDayIsTheZonesDayOfTheInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        qputenv("TZ", zone);
        tzset();
        LocalTimeZone::reload();
        QCOMPARE(from.startOfDay().offsetFromUtc() != 0, zone != "UTC"); // the zone is the one asked for
        const auto reference = [](qint64 msecs) {
            return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()).toLocalTime().date();
        };
        LocalDays days;
        const qint64 first = from.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch();
        const qint64 last = to.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch();
        // Every 7 minutes, and each day's first instant and the one before it.
        for (qint64 msecs = first; msecs < last; msecs += 7 * 60 * 1000)
            QCOMPARE(days.dayOf(msecs), reference(msecs));
        for (QDate day = from; day < to; day = day.addDays(1)) {
            const QDateTime start = day.startOfDay();
            if (!start.isValid())
                continue; // a day the zone skipped
            const qint64 msecs = start.toMSecsSinceEpoch();
            QCOMPARE(days.dayOf(msecs), day);
            QCOMPARE(days.dayOf(msecs - 1), reference(msecs - 1));
            const auto [begins, ends] = days.boundsOf(day);
            QCOMPARE(begins, msecs);
            QCOMPARE(days.dayOf(ends - 1), day);
            QVERIFY(days.dayOf(ends) > day);
        }
    }

    // The store's days are the app's, whose dates keep the zone until the app is active again.
    void daysFollowTheKeptZoneUntilItIsReloaded()
    {
        qputenv("TZ", "Europe/Berlin");
        tzset();
        LocalTimeZone::reload();
        qputenv("TZ", "Pacific/Auckland");
        tzset();
        // 23:30 in Berlin, 11:30 the next day in Auckland.
        const qint64 lateEvening = QDateTime(QDate(2026, 3, 10), QTime(22, 30), QTimeZone::utc()).toMSecsSinceEpoch();
        QCOMPARE(LocalDays().dayOf(lateEvening), QDate(2026, 3, 10));
        LocalTimeZone::reload();
        QCOMPARE(LocalDays().dayOf(lateEvening), QDate(2026, 3, 11));
    }

private:
    QByteArray m_zone;
};

QTEST_GUILESS_MAIN(LocalDaysTests)
#include "LocalDaysTests.moc"
