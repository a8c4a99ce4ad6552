#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/ZoneOffsets.h"
#include "PinnedTimeZone.h"

#include <QTest>

namespace {

QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// The clock changes of 2024 in each zone the tables run in (TZ, set by the test runner).
struct ZoneYear
{
    QDate shortDay;    // summer time begins
    QTime firstMoment; // of the short day
    QTime skipped;     // a time the change skips,
    QTime skippedTo;   // and where a clock reading it is
    QDate longDay;     // summer time ends
    QTime repeated;    // a time shown twice that day
    QDate newYearDay;  // 23:30 UTC on 31 December 2023, read locally
    QTime newYearTime;
};

const QMap<QByteArray, ZoneYear> zoneYears{
    // 02:00 -> 03:00 on 31 March, 03:00 -> 02:00 on 27 October.
    {"Europe/Berlin",
     {QDate(2024, 3, 31), QTime(0, 0), QTime(2, 30), QTime(3, 30), QDate(2024, 10, 27), QTime(2, 30), QDate(2024, 1, 1),
      QTime(0, 30)}},
    // 03:00 -> 02:00 on 7 April, 02:00 -> 03:00 on 29 September.
    {"Pacific/Auckland",
     {QDate(2024, 9, 29), QTime(0, 0), QTime(2, 30), QTime(3, 30), QDate(2024, 4, 7), QTime(2, 30), QDate(2024, 1, 1),
      QTime(12, 30)}},
    // 24:00 -> 23:00 on 6 April, 00:00 -> 01:00 on 8 September: that day has no midnight.
    {"America/Santiago",
     {QDate(2024, 9, 8), QTime(1, 0), QTime(0, 30), QTime(1, 30), QDate(2024, 4, 6), QTime(23, 30), QDate(2023, 12, 31),
      QTime(20, 30)}},
};

ZoneYear zoneYear()
{
    return zoneYears.value(qgetenv("TZ"));
}

} // namespace

class DateTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // By hand, without a zone from the test runner, the tables run in Berlin.
        if (!zoneYears.contains(qgetenv("TZ")))
            pinTimeZone("Europe/Berlin");
    }
    void cleanup() { Clock::unpin(); }

    void fields()
    {
        const QDateTime moment = at(2024, 3, 9, 14, 37);
        QCOMPARE(Date::year(moment), 2024);
        QCOMPARE(Date::month(moment), 3);
        QCOMPARE(Date::day(moment), 9);
        QCOMPARE(Date::hour(moment), 14);
        QCOMPARE(Date::minute(moment), 37);
    }

    void fieldsAreReadInLocalTime()
    {
        const QDateTime utc(QDate(2023, 12, 31), QTime(23, 30), Qt::UTC);
        const ZoneYear zone = zoneYear();
        QCOMPARE(Date::year(utc), zone.newYearDay.year());
        QCOMPARE(Date::month(utc), zone.newYearDay.month());
        QCOMPARE(Date::day(utc), zone.newYearDay.day());
        QCOMPARE(Date::hour(utc), zone.newYearTime.hour());
        QCOMPARE(Date::minute(utc), zone.newYearTime.minute());
    }

    void weekday_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("Sunday") << at(2024, 3, 10, 12) << qint64(1);
        QTest::newRow("Monday") << at(2024, 3, 11) << qint64(2);
        QTest::newRow("Friday") << at(2024, 3, 15) << qint64(6);
        QTest::newRow("Saturday") << at(2024, 3, 16, 23, 59) << qint64(7);
    }
    void weekday()
    {
        QFETCH(QDateTime, date);
        QFETCH(qint64, expected);
        QCOMPARE(Date::weekday(date), expected);
    }

    void addMonth_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<qint64>("months");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("back onto leap day") << at(2024, 3, 31, 8, 15) << qint64(-1) << at(2024, 2, 29, 8, 15);
        QTest::newRow("onto short month") << at(2023, 1, 31, 22) << qint64(1) << at(2023, 2, 28, 22);
        QTest::newRow("30-day month") << at(2024, 5, 31) << qint64(-1) << at(2024, 4, 30);
        QTest::newRow("into next year") << at(2024, 11, 15, 9) << qint64(3) << at(2025, 2, 15, 9);
        QTest::newRow("zero") << at(2024, 7, 4, 4, 4) << qint64(0) << at(2024, 7, 4, 4, 4);
    }
    void addMonth()
    {
        QFETCH(QDateTime, date);
        QFETCH(qint64, months);
        QFETCH(QDateTime, expected);
        QCOMPARE(Date::addMonth(date, months), expected);
    }

    void addDayCarriesAndKeepsWallClock_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("new year") << at(2023, 12, 31, 10) << qint64(1) << at(2024, 1, 1, 10);
        QTest::newRow("previous week") << at(2024, 3, 5, 7) << qint64(-7) << at(2024, 2, 27, 7);
        QTest::newRow("into summer time") << at(2024, 3, 30, 12) << qint64(1) << at(2024, 3, 31, 12);
        QTest::newRow("out of summer time") << at(2024, 10, 26, 12) << qint64(1) << at(2024, 10, 27, 12);
    }
    void addDayCarriesAndKeepsWallClock()
    {
        QFETCH(QDateTime, date);
        QFETCH(qint64, days);
        QFETCH(QDateTime, expected);
        QCOMPARE(Date::addDay(date, days), expected);
    }

    void addHourAndMinuteAreElapsedTime()
    {
        // An hour after the hour before the skipped time, the clock reads two hours later.
        const ZoneYear zone = zoneYear();
        const QDateTime afterSkip(zone.shortDay, zone.skippedTo);
        const QDateTime hourBefore = afterSkip.addSecs(-3600);
        QCOMPARE(Date::hour(hourBefore), (zone.skipped.hour() + 23) % 24);
        QCOMPARE(Date::addHour(hourBefore, 1), afterSkip);
        QCOMPARE(Date::addMinute(at(2024, 3, 9, 23, 50), 15), at(2024, 3, 10, 0, 5));
        QCOMPARE(Date::addMinute(at(2024, 3, 9, 23, 50), -50), at(2024, 3, 9, 23, 0));
        const QDateTime moment = at(2024, 3, 9, 23, 50);
        QCOMPARE(Date::addMinute(moment, 0), moment);
    }

    void isSameDay_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("second");
        QTest::addColumn<bool>("expected");
        QTest::newRow("one minute across midnight") << at(2024, 3, 9, 23, 59) << at(2024, 3, 10, 0, 0) << false;
        QTest::newRow("ends of one day") << at(2024, 3, 9, 0, 0) << at(2024, 3, 9, 23, 59) << true;
        QTest::newRow("same day a year apart") << at(2024, 3, 9) << at(2023, 3, 9) << false;
    }
    void isSameDay()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, second);
        QFETCH(bool, expected);
        QCOMPARE(Date::isSameDay(first, second), expected);
    }

    void dayDiff_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("23:59 to 00:01 next day") << at(2024, 3, 9, 23, 59) << at(2024, 3, 10, 0, 1) << qint64(1);
        QTest::newRow("00:01 to 23:59 same day") << at(2024, 3, 9, 0, 1) << at(2024, 3, 9, 23, 59) << qint64(0);
        QTest::newRow("previous day") << at(2024, 3, 9, 12) << at(2024, 3, 8, 12) << qint64(-1);
        QTest::newRow("over the 23-hour day") << at(2024, 3, 30, 23) << at(2024, 4, 1, 0, 30) << qint64(2);
        QTest::newRow("the 23-hour day") << at(2024, 3, 31, 0) << at(2024, 4, 1, 0) << qint64(1);
        QTest::newRow("the 25-hour day") << at(2024, 10, 27, 0) << at(2024, 10, 28, 0) << qint64(1);
        QTest::newRow("a year") << at(2024, 1, 1, 18) << at(2025, 1, 1, 6) << qint64(366);
    }
    void dayDiff()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, expected);
        QCOMPARE(Date::dayDiff(from, to), expected);
    }

    void startOfDayAndMonth()
    {
        QCOMPARE(Date::startOfDay(at(2024, 3, 31, 23, 59)), at(2024, 3, 31));
        QCOMPARE(Date::startOfDay(at(2024, 10, 27, 15)), at(2024, 10, 27));
        QCOMPARE(Date::startOfMonth(at(2024, 3, 31, 23, 59)), at(2024, 3, 1));
    }

    void daysOfAClockChange()
    {
        const ZoneYear zone = zoneYear();
        const QDateTime shortDayStart(zone.shortDay, zone.firstMoment);
        QCOMPARE(Date::startOfDay(QDateTime(zone.shortDay, QTime(12, 0))), shortDayStart);
        QCOMPARE(Date::startOfDay(zone.shortDay), shortDayStart);
        QCOMPARE(Date::startOfDay(zone.shortDay).time(), zone.firstMoment);
        QCOMPARE(Date::dayDiff(QDateTime(zone.shortDay.addDays(-1), QTime(23, 0)), shortDayStart), 1);
        QCOMPARE(Date::startOfNextDay(QDateTime(zone.shortDay.addDays(-1), QTime(12, 0))), shortDayStart);
        QCOMPARE(Date::startOfNextDay(shortDayStart), QDateTime(zone.shortDay.addDays(1), QTime(0, 0)));
        QCOMPARE(Date::startOfNextDay(QDateTime(zone.longDay, zone.repeated)),
                 Date::startOfDay(zone.longDay.addDays(1)));
        const auto hoursOf = [](QDate day) {
            const QDateTime start = Date::startOfDay(day);
            return start.secsTo(Date::startOfNextDay(start)) / 3600;
        };
        QCOMPARE(hoursOf(zone.shortDay), 23);
        QCOMPARE(hoursOf(zone.longDay), 25);
        QCOMPARE(hoursOf(zone.longDay.addDays(1)), 24);
    }

    void addDayOntoASkippedTimeMovesOn()
    {
        const ZoneYear zone = zoneYear();
        const QDateTime expected(zone.shortDay, zone.skippedTo);
        QCOMPARE(Date::addDay(QDateTime(zone.shortDay.addDays(-1), zone.skipped), 1), expected);
        QCOMPARE(Date::addDay(QDateTime(zone.shortDay.addDays(1), zone.skipped), -1), expected);
        QCOMPARE(Date::addMonth(QDateTime(zone.shortDay.addYears(-1), zone.skipped), 12), expected);
    }

    void addDayOntoARepeatedTimeKeepsTheSide()
    {
        // From summer time the first showing, from winter time the second, an hour later.
        const ZoneYear zone = zoneYear();
        const QDateTime fromSummer = Date::addDay(QDateTime(zone.longDay.addDays(-1), zone.repeated), 1);
        const QDateTime fromWinter = Date::addDay(QDateTime(zone.longDay.addDays(1), zone.repeated), -1);
        for (const QDateTime& date : {fromSummer, fromWinter}) {
            QCOMPARE(Date::day(date), zone.longDay.day());
            QCOMPARE(Date::hour(date), zone.repeated.hour());
            QCOMPARE(Date::minute(date), zone.repeated.minute());
        }
        QCOMPARE(fromSummer.secsTo(fromWinter), 3600);
    }

    // Every hour of a year, read and stepped as Qt's local time does it through the C library.
    void agreesWithLocalTimeOverAYear()
    {
        const QDateTime first(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
        const ZoneOffsets offsets(Platform::LocalTimeZone::current(), first, first.addSecs(366 * 24 * 3600));
        for (int hour = 0; hour < 366 * 24; ++hour) {
            const QDateTime instant = first.addSecs(hour * 3600);
            const QDateTime local = instant.toLocalTime();
            const QByteArray where = local.toString(Qt::ISODate).toLatin1();
            QVERIFY2(Date::day(instant) == local.date().day() && Date::hour(instant) == local.time().hour(), where);
            QVERIFY2(Date::startOfDay(instant) == local.date().startOfDay(), where);
            QVERIFY2(offsets.dateOf(instant) == local.date(), where);
            QVERIFY2(Date::addDay(instant, 1) == local.addDays(1), where);
            QVERIFY2(Date::addDay(instant, -1) == local.addDays(-1), where);
            QVERIFY2(Date::addMonth(instant, 1) == local.addMonths(1), where);
        }
    }

    // The local milliseconds change sign around 1970: the day still rounds down.
    void zoneOffsetsAroundTheEpoch()
    {
        const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        constexpr qint64 threeDaysInMinutes = 3 * 24 * 60;
        const ZoneOffsets offsets(Platform::LocalTimeZone::current(), epoch.addSecs(-threeDaysInMinutes * 60),
                                  epoch.addSecs(threeDaysInMinutes * 60));
        for (qint64 minutes = -threeDaysInMinutes; minutes <= threeDaysInMinutes; minutes += 30) {
            const QDateTime instant = epoch.addSecs(minutes * 60);
            QCOMPARE(offsets.dateOf(instant), instant.toLocalTime().date());
        }
    }

    void startOfNextDay_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("a minute before midnight") << at(2024, 3, 9, 23, 59) << at(2024, 3, 10);
        QTest::newRow("at midnight") << at(2024, 3, 9) << at(2024, 3, 10);
        QTest::newRow("end of a month") << at(2024, 4, 30, 12) << at(2024, 5, 1);
        QTest::newRow("leap day") << at(2024, 2, 28, 8) << at(2024, 2, 29);
        QTest::newRow("end of a year") << at(2023, 12, 31, 18) << at(2024, 1, 1);
        QTest::newRow("from UTC") << QDateTime(QDate(2024, 6, 1), QTime(6, 0), Qt::UTC) << at(2024, 6, 2);
    }
    void startOfNextDay()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        QCOMPARE(Date::startOfNextDay(date), expected);
    }

    void endOfMonth_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("common February") << at(2023, 2, 15) << at(2023, 2, 28);
        QTest::newRow("leap February") << at(2024, 2, 15) << at(2024, 2, 29);
        QTest::newRow("January") << at(2024, 1, 1) << at(2024, 1, 31);
        QTest::newRow("April") << at(2024, 4, 30, 23) << at(2024, 4, 30);
        QTest::newRow("December") << at(2024, 12, 31, 23, 59) << at(2024, 12, 31);
    }
    void endOfMonth()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        QCOMPARE(Date::endOfMonth(date), expected);
    }

    void endOfMonthIsTheStartOfTheLastDay()
    {
        const QDateTime lateOnLastDay = at(2024, 4, 30, 23);
        QVERIFY(lateOnLastDay > Date::endOfMonth(lateOnLastDay));
    }

    void impossibleDatesAnswerNow()
    {
        const QDateTime now = at(2024, 6, 1, 9, 41);
        Clock::pin(now);
        QCOMPARE(Date::addDay(QDateTime(), 1), now);
        QCOMPARE(Date::startOfMonth(QDateTime()), now);
        QCOMPARE(Date::startOfNextDay(QDateTime()), now);
        QCOMPARE(Date::dayDiff(QDateTime(), now), 0);
        QCOMPARE(Date::fromComponents(2024, 13, 1), std::nullopt);
    }

    void pinnedClock()
    {
        const QDateTime moment(QDate(2024, 6, 1), QTime(7, 0), Qt::UTC);
        Clock::pin(moment);
        QCOMPARE(Clock::now(), moment);
        QCOMPARE(Clock::now().time(), moment.toLocalTime().time());
        Clock::unpin();
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 60);
    }
};

QTEST_GUILESS_MAIN(DateTests)
#include "DateTests.moc"
