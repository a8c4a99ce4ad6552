/*
 * Checks the rows of day cells that a date generator makes for a month or a week. Chosen edge
 * cases are turned into text, one row at a time, and compared with literal rows; a sweep over two
 * centuries then compares cell by cell with dates counted up independently. The remaining tests
 * cover the anchor date, a day without midnight, record ids and the names and sizes of the two
 * types.
 */
#include "Common/Date.h"
#include "LocalTimeZone.h"
#include "Common/DateGenerateHelper.h"
#include "PinnedTimeZone.h"

#include <QTest>

using Type = DateGenerateHelper::DateGenerateType;

namespace {

// Uses the cell's calendar fields and not its point in time, so that the two can be checked
// against each other.
QDate cellDay(const CalendarDayModel& cell)
{
    return QDate(int(cell.year()), rawValue(cell.month()), int(cell.day()));
}

// "2024-08-26p": the cell's date and its place relative to the page's month.
QString cellText(const CalendarDayModel& cell)
{
    // Indexed by the numeric value of the month state, so the letters must stay in the order of
    // the enumerators: previous, current, next.
    static const char states[] = {'p', 'c', 'n'};
    return cellDay(cell).toString(Qt::ISODate) + QLatin1Char(states[int(cell.monthState())]);
}

QString rowText(const CalendarWeekModel& row)
{
    QStringList cells;
    for (const CalendarDayModel& cell : row.dayModels())
        cells.append(cellText(cell));
    return cells.join(QLatin1Char(' '));
}

// Passes the first moment of the day, so the time of day plays no part in the tests that use this
// helper.
QList<CalendarWeekModel> generate(QDate day, Type type, bool monday)
{
    return DateGenerateHelper(Date::startOfDay(day), type, monday).make();
}

} // namespace

class DateGenerateHelperTests : public QObject
{
    Q_OBJECT

private slots:
    // A month always has six rows, even when the last ones hold nothing but days of the next
    // month. September 2024 starts on a Sunday: 30 cells are its own, so row 4 ends with five
    // October days and row 5 is October throughout.
    void rowsOfEdgeCases_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<Type>("type");
        QTest::addColumn<bool>("monday");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");

        QTest::newRow("Sep 2024, Sunday start, first row")
            << QDate(2024, 9, 17) << Type::monthly << false << 0
            << "2024-09-01c 2024-09-02c 2024-09-03c 2024-09-04c 2024-09-05c 2024-09-06c 2024-09-07c";
        QTest::newRow("Sep 2024, Sunday start, fifth row")
            << QDate(2024, 9, 17) << Type::monthly << false << 4
            << "2024-09-29c 2024-09-30c 2024-10-01n 2024-10-02n 2024-10-03n 2024-10-04n 2024-10-05n";
        QTest::newRow("Sep 2024, Sunday start, last row")
            << QDate(2024, 9, 17) << Type::monthly << false << 5
            << "2024-10-06n 2024-10-07n 2024-10-08n 2024-10-09n 2024-10-10n 2024-10-11n 2024-10-12n";
        // With a Monday start the 1st, a Sunday, falls to the end of the first row behind six
        // August days. These 6 and the 30 days of September make 36 cells, so the 30th opens the
        // sixth row.
        QTest::newRow("Sep 2024, Monday start, first row")
            << QDate(2024, 9, 1) << Type::monthly << true << 0
            << "2024-08-26p 2024-08-27p 2024-08-28p 2024-08-29p 2024-08-30p 2024-08-31p 2024-09-01c";
        QTest::newRow("Sep 2024, Monday start, last row")
            << QDate(2024, 9, 30) << Type::monthly << true << 5
            << "2024-09-30c 2024-10-01n 2024-10-02n 2024-10-03n 2024-10-04n 2024-10-05n 2024-10-06n";
        QTest::newRow("Mar 2024 after a leap February, Sunday start")
            << QDate(2024, 3, 31) << Type::monthly << false << 0
            << "2024-02-25p 2024-02-26p 2024-02-27p 2024-02-28p 2024-02-29p 2024-03-01c 2024-03-02c";
        QTest::newRow("Mar 2024 after a leap February, Monday start")
            << QDate(2024, 3, 1) << Type::monthly << true << 0
            << "2024-02-26p 2024-02-27p 2024-02-28p 2024-02-29p 2024-03-01c 2024-03-02c 2024-03-03c";
        // 2100 is divisible by 100 but not by 400 and so has no 29 February; the cell before 1
        // March must be the 28th.
        QTest::newRow("Mar 2100, February of 28 days")
            << QDate(2100, 3, 5) << Type::monthly << false << 0
            << "2100-02-28p 2100-03-01c 2100-03-02c 2100-03-03c 2100-03-04c 2100-03-05c 2100-03-06c";
        QTest::newRow("Jan 2025 after December 2024")
            << QDate(2025, 1, 20) << Type::monthly << false << 0
            << "2024-12-29p 2024-12-30p 2024-12-31p 2025-01-01c 2025-01-02c 2025-01-03c 2025-01-04c";
        QTest::newRow("Dec 2024 into 2025, Monday start")
            << QDate(2024, 12, 2) << Type::monthly << true << 5
            << "2024-12-30c 2024-12-31c 2025-01-01n 2025-01-02n 2025-01-03n 2025-01-04n 2025-01-05n";
        QTest::newRow("Feb 2026, fourth row")
            << QDate(2026, 2, 14) << Type::monthly << false << 3
            << "2026-02-22c 2026-02-23c 2026-02-24c 2026-02-25c 2026-02-26c 2026-02-27c 2026-02-28c";
        QTest::newRow("Feb 2026, fifth row of March only")
            << QDate(2026, 2, 14) << Type::monthly << false << 4
            << "2026-03-01n 2026-03-02n 2026-03-03n 2026-03-04n 2026-03-05n 2026-03-06n 2026-03-07n";
        QTest::newRow("week of Wed 31 Jan 2024")
            << QDate(2024, 1, 31) << Type::weekly << false << 0
            << "2024-01-28c 2024-01-29c 2024-01-30c 2024-01-31c 2024-02-01n 2024-02-02n 2024-02-03n";
        // The week is anchored at the Sunday on or before the given day, and a Monday start begins
        // the row one day after it. A Sunday is its own anchor, so 31 March gives 1 to 7 April,
        // all marked as next month. The Saturday before is anchored at 24 March and gives the 25th
        // to the 31st.
        QTest::newRow("week of Sun 31 Mar 2024, Monday start")
            << QDate(2024, 3, 31) << Type::weekly << true << 0
            << "2024-04-01n 2024-04-02n 2024-04-03n 2024-04-04n 2024-04-05n 2024-04-06n 2024-04-07n";
        QTest::newRow("week of Sat 30 Mar 2024, Monday start")
            << QDate(2024, 3, 30) << Type::weekly << true << 0
            << "2024-03-25c 2024-03-26c 2024-03-27c 2024-03-28c 2024-03-29c 2024-03-30c 2024-03-31c";
        QTest::newRow("week of Mon 30 Dec 2024")
            << QDate(2024, 12, 30) << Type::weekly << false << 0
            << "2024-12-29c 2024-12-30c 2024-12-31c 2025-01-01n 2025-01-02n 2025-01-03n 2025-01-04n";
    }
    void rowsOfEdgeCases()
    {
        QFETCH(QDate, day);
        QFETCH(Type, type);
        QFETCH(bool, monday);
        QFETCH(int, row);
        QFETCH(QString, expected);

        const QList<CalendarWeekModel> rows = generate(day, type, monday);
        // The row count is checked first, since the row number from the data is used as an index
        // right after.
        QCOMPARE(rows.size(), type == Type::weekly ? 1 : 6);
        QCOMPARE(rowText(rows.at(row)), expected);
    }

    // From Wednesday 30 October the weekly anchor goes back three days to the 27th and keeps
    // 12:00. It is the Sunday even though a Monday start is asked for. For a month the given date
    // comes back unchanged.
    void weekAnchorIsTheSundayAtTheSameTimeOfDay()
    {
        const QDateTime wednesdayNoon = Date::startOfDay(QDate(2024, 10, 30)).addSecs(12 * 3600);
        const DateGenerateHelper helper(wednesdayNoon, Type::weekly, true);
        QCOMPARE(Platform::LocalTimeZone::of(helper.date()).date(), QDate(2024, 10, 27));
        QCOMPARE(Platform::LocalTimeZone::of(helper.date()).time(), QTime(12, 0));
        QCOMPARE(helper.maxDateCount(), 7);
        QCOMPARE(DateGenerateHelper(wednesdayNoon, Type::monthly, true).date(), wednesdayNoon);
    }

    // Every month from 1900 to 2100 and every week of it: consecutive real days whose
    // weekdays are their own, starting on the chosen weekday, each cell's date the
    // first moment of its day.
    void sweep_data()
    {
        QTest::addColumn<bool>("monday");
        QTest::newRow("Sunday start") << false;
        QTest::newRow("Monday start") << true;
    }
    void sweep()
    {
        QFETCH(bool, monday);
        const int firstWeekday = monday ? 1 : 0;
        // The generator gets the last day of each month, while the expected dates are worked out
        // from the first: the result must depend on the month and not on the day within it.
        for (QDate month(1900, 1, 1); month.year() <= 2100; month = month.addMonths(1)) {
            const QList<CalendarWeekModel> rows =
                generate(month.addDays(month.daysInMonth() - 1), Type::monthly, monday);
            QCOMPARE(rows.size(), 6);
            QDate expected = cellDay(rows.first().dayModels().first());
            // The first cell may lie up to six days before the 1st. A larger gap would mean a
            // whole row of the previous month.
            QVERIFY(expected <= month && expected.daysTo(month) < 7);
            int currentCount = 0;
            for (const CalendarWeekModel& row : rows) {
                QCOMPARE(row.dayModels().size(), 7);
                QCOMPARE(rawValue(row.dayModels().first().weekDay()), firstWeekday);
                for (const CalendarDayModel& cell : row.dayModels()) {
                    QCOMPARE(cellDay(cell), expected);
                    // Qt numbers weekdays from Monday as 1 to Sunday as 7; the remainder turns
                    // Sunday into 0 and leaves the others, which matches the raw values of the
                    // cells.
                    QCOMPARE(rawValue(cell.weekDay()), expected.dayOfWeek() % 7);
                    // Comparing the month number without the year is enough, because 42 cells
                    // cannot reach the same month of another year.
                    const MonthState state = expected < month ? MonthState::prev
                        : expected.month() == month.month()   ? MonthState::current
                                                              : MonthState::next;
                    QCOMPARE(cell.monthState(), state);
                    currentCount += state == MonthState::current;
                    QCOMPARE(cell.asDate(), Date::startOfDay(expected));
                    QVERIFY(cell.asDate().isValid());
                    expected = expected.addDays(1);
                }
            }
            // Together with the unbroken run of dates, this shows that the six rows hold the whole
            // month.
            QCOMPARE(currentCount, month.daysInMonth());
        }
        for (QDate sunday(1899, 12, 31); sunday.year() <= 2100; sunday = sunday.addDays(7)) {
            // Picks a day 0 to 6 days after the Sunday, so the given day stays in that week while
            // its weekday changes from month to month. Sunday 31 March 2024 gives offset 3, which
            // is Wednesday 3 April.
            const QDate given = sunday.addDays(sunday.day() % 7);
            const QList<CalendarWeekModel> rows = generate(given, Type::weekly, monday);
            QCOMPARE(rows.size(), 1);
            QDate expected = sunday.addDays(firstWeekday);
            for (const CalendarDayModel& cell : rows.first().dayModels()) {
                QCOMPARE(cellDay(cell), expected);
                QCOMPARE(rawValue(cell.weekDay()), expected.dayOfWeek() % 7);
                // The state is relative to the month of the anchoring Sunday, not of the given
                // day. The row starts on that Sunday or the day after, so no cell can belong to an
                // earlier month.
                QCOMPARE(cell.monthState(),
                         expected.month() == sunday.month() ? MonthState::current : MonthState::next);
                expected = expected.addDays(1);
            }
        }
    }

    // October 2023 in Asuncion begins on a day whose midnight is skipped.
    void cellOfADayWithoutMidnightStartsAtItsFirstMoment()
    {
        // The zone applies to the whole process, so the old value is kept and put back at the end
        // for the tests that follow.
        const QByteArray zone = qgetenv("TZ");
        pinTimeZone("America/Asuncion");
        // 1 October 2023 is a Sunday, so with a Sunday start the day in question is the very first
        // cell. Its clock jumps from 00:00 to 01:00, which makes 01:00 the first moment that
        // exists.
        const QList<CalendarWeekModel> rows = generate(QDate(2023, 10, 1), Type::monthly, false);
        const CalendarDayModel first = rows.first().dayModels().first();
        QCOMPARE(cellDay(first), QDate(2023, 10, 1));
        QCOMPARE(Platform::LocalTimeZone::of(first.asDate()).time(), QTime(1, 0));
        pinTimeZone(zone);
    }

    // An id names one generated record, not a day, so rows and cells from two runs have to be
    // compared by their dates.
    void generatingTwiceMakesNewRecordsOfTheSameDays()
    {
        const QList<CalendarWeekModel> first = generate(QDate(2024, 9, 1), Type::monthly, false);
        const QList<CalendarWeekModel> second = generate(QDate(2024, 9, 1), Type::monthly, false);
        QVERIFY(first.first().id() != second.first().id());
        QVERIFY(first.first().dayModels().first().id() != second.first().dayModels().first().id());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(rowText(first.at(i)), rowText(second.at(i)));
    }

    // Matching is exact, including case. A name that is recognised must also convert back to the
    // same text.
    void typeRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<std::optional<Type>>("expected");
        QTest::newRow("Weekly") << "Weekly" << std::optional<Type>(Type::weekly);
        QTest::newRow("Monthly") << "Monthly" << std::optional<Type>(Type::monthly);
        QTest::newRow("lower case") << "weekly" << std::optional<Type>();
        QTest::newRow("empty") << "" << std::optional<Type>();
    }
    void typeRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(std::optional<Type>, expected);
        QCOMPARE(DateGenerateHelper::fromRawValue(raw), expected);
        if (expected)
            QCOMPARE(DateGenerateHelper::rawValue(*expected), raw);
    }

    // One row of seven days for a week and six such rows for a month: 6 times 7 is 42.
    void typesInDeclarationOrderWithTheirCounts()
    {
        QCOMPARE(DateGenerateHelper::allCases(), (QList<Type>{Type::weekly, Type::monthly}));
        QCOMPARE(DateGenerateHelper::maxCount(Type::weekly), 7);
        QCOMPARE(DateGenerateHelper::maxCount(Type::monthly), 42);
    }
};

QTEST_GUILESS_MAIN(DateGenerateHelperTests)
#include "DateGenerateHelperTests.moc"
