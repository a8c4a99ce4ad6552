#include "Common/Clock.h"
#include "Common/Date.h"
#include "PinnedTimeZone.h"

#include <QTest>

namespace {
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
} // namespace

// Berlin changes to summer time on 31 March 2024 (02:00 -> 03:00) and back on
// 27 October 2024 (03:00 -> 02:00).
class DateTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }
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
        // 23:30 UTC on 31 December is already New Year in Berlin.
        const QDateTime utc(QDate(2023, 12, 31), QTime(23, 30), Qt::UTC);
        QCOMPARE(Date::year(utc), 2024);
        QCOMPARE(Date::month(utc), 1);
        QCOMPARE(Date::day(utc), 1);
        QCOMPARE(Date::hour(utc), 0);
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
        QCOMPARE(Date::addHour(at(2024, 3, 31, 1, 30), 1), at(2024, 3, 31, 3, 30));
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
        QCOMPARE(Date::dayDiff(QDateTime(), now), 0);
        QCOMPARE(Date::fromComponents(2024, 13, 1), std::nullopt);
    }

    void pinnedClock()
    {
        const QDateTime moment(QDate(2024, 6, 1), QTime(7, 0), Qt::UTC);
        Clock::pin(moment);
        QCOMPARE(Clock::now(), moment);
        QCOMPARE(Clock::now().timeSpec(), Qt::LocalTime);
        Clock::unpin();
        QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) < 60);
    }
};

QTEST_GUILESS_MAIN(DateTests)
#include "DateTests.moc"
