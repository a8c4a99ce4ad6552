#include "Common/Clock.h"
#include "LocalTimeZone.h"
#include "Screens/Popup/WheelDate.h"

#include <QTest>
#include <QTimeZone>

using Components = WheelDate::Components;

namespace {

// The local wall-clock time just inside the zone's first clock change forward of 2024,
// and how long the skipped span is.
std::pair<QDateTime, qint64> springForward()
{
    const QTimeZone zone = Platform::LocalTimeZone::current();
    QDateTime from(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (;;) {
        const QTimeZone::OffsetData change = zone.nextTransition(from);
        const QDateTime before = change.atUtc.addSecs(-1);
        const qint64 gap = change.offsetFromUtc - zone.offsetFromUtc(before);
        if (gap > 0)
            return {change.atUtc, gap};
        from = change.atUtc;
    }
}

} // namespace

// What the wheel's columns stand for, in the local time zone (see CMakeLists.txt).
class WheelDateTests : public QObject
{
    Q_OBJECT

private slots:
    void composesWhatTheColumnsShow_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("minute");
        QTest::addColumn<Components>("components");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime start(QDate(2024, 5, 7), QTime(10, 37, 45));
        QTest::newRow("day and time") << 2 << 18 << 5 << Components::dateAndTime
                                      << QDateTime(QDate(2024, 5, 9), QTime(18, 5));
        QTest::newRow("a year back") << -366 << 0 << 0 << Components::dateAndTime
                                     << QDateTime(QDate(2023, 5, 7), QTime(0, 0));
        QTest::newRow("days keep the time")
            << 400 << 3 << 3 << Components::date << QDateTime(QDate(2025, 6, 11), QTime(10, 37, 45));
        QTest::newRow("time keeps the day")
            << 9 << 23 << 55 << Components::hourAndMinute << QDateTime(QDate(2024, 5, 7), QTime(23, 55));
    }
    void composesWhatTheColumnsShow()
    {
        QFETCH(int, dayOffset);
        QFETCH(int, hour);
        QFETCH(int, minute);
        QFETCH(Components, components);
        QFETCH(QDateTime, expected);
        const QDateTime start(QDate(2024, 5, 7), QTime(10, 37, 45));
        QCOMPARE(WheelDate::compose(start, dayOffset, hour, minute, components), expected);
    }

    // The day column's rows a year and more from its start, out to its ends about 150 years
    // away: each is that many calendar days on at the start's time, across every clock change
    // and leap day between, reads back as the same row and names its year.
    void farRowsAreWholeDays_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<QDate>("day");
        QTest::newRow("a year on, past no leap day") << 365 << QDate(2025, 5, 7);
        QTest::newRow("400 days on") << 400 << QDate(2025, 6, 11);
        QTest::newRow("a year back, past a leap day") << -366 << QDate(2023, 5, 7);
        QTest::newRow("400 days back") << -400 << QDate(2023, 4, 3);
        QTest::newRow("the column's last row") << 55000 << QDate(2174, 12, 7);
        QTest::newRow("the column's first row") << -55000 << QDate(1873, 10, 6);
    }
    void farRowsAreWholeDays()
    {
        QFETCH(int, dayOffset);
        QFETCH(QDate, day);
        const QDateTime start(QDate(2024, 5, 7), QTime(9, 0));
        const QDateTime composed = WheelDate::compose(start, dayOffset, 0, 0, Components::date);
        QCOMPARE(composed, QDateTime(day, QTime(9, 0)));
        QCOMPARE(WheelDate::dayOffset(start, composed), dayOffset);
        Clock::pin(start);
        const QString title = WheelDate::dayTitle(start, dayOffset);
        Clock::unpin();
        QVERIFY2(title.contains(QString::number(day.year())), qPrintable(title));
    }

    // 02:30 where the clock jumps from 02:00 to 03:00 is 03:30, never an invalid time or now.
    void aSkippedTimeMovesOnByTheGap()
    {
        const auto [change, gap] = springForward();
        const QDateTime after = Platform::LocalTimeZone::of(change);
        const QTime skipped = after.time().addSecs(-gap + 30 * 60);
        const QDateTime start = Platform::LocalTimeZone::of(change.addDays(-1));
        const QDateTime composed =
            WheelDate::compose(start, 1, skipped.hour(), skipped.minute(), Components::dateAndTime);
        QVERIFY(composed.isValid());
        QCOMPARE(composed, change.addSecs(30 * 60));
        QCOMPARE(Platform::LocalTimeZone::of(composed).time(), skipped.addSecs(gap));
    }

    // "Sat, Mar 20" is two days across a year's end: a day outside the current year says
    // which year it is in.
    void dayTitleNamesAnotherYear_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("namesTheYear");
        QTest::newRow("today") << QDate(2024, 5, 7) << false;
        QTest::newRow("the year's last day") << QDate(2024, 12, 31) << false;
        QTest::newRow("next year") << QDate(2025, 1, 1) << true;
        QTest::newRow("last year") << QDate(2023, 12, 31) << true;
    }
    void dayTitleNamesAnotherYear()
    {
        QFETCH(QDate, day);
        QFETCH(bool, namesTheYear);
        Clock::pin(QDateTime(QDate(2024, 5, 7), QTime(10, 37)));
        const QDateTime start(QDate(2024, 5, 7), QTime(10, 37));
        const QString title = WheelDate::dayTitle(start, static_cast<int>(start.date().daysTo(day)));
        Clock::unpin();
        QCOMPARE(title.contains(QString::number(day.year())), namesTheYear);
        QVERIFY2(title.contains(QString::number(day.day())), qPrintable(title));
    }

    void hourAndMinuteAreLocal()
    {
        const QDateTime date(QDate(2024, 1, 15), QTime(7, 5));
        QCOMPARE(WheelDate::hour(date), 7);
        QCOMPARE(WheelDate::minute(date), 5);
    }
};

QTEST_MAIN(WheelDateTests)
#include "WheelDateTests.moc"
