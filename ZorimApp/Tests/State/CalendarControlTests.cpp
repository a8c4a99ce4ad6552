#include "Common/Clock.h"
#include "State/CalendarControl.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute, second));
}
} // namespace

class CalendarControlTests : public QObject
{
    Q_OBJECT

private slots:
    void init() { Clock::pin(at(5, 15, 5)); }
    void cleanup() { Clock::unpin(); }

    void startsAtTheMomentOfCreation()
    {
        CalendarControl control;
        QCOMPARE(control.currentSelectedDate(), at(5, 15, 5));
        QVERIFY(!control.isCalendarExpanded());
    }

    void selectedDateIsSentBeforeItIsStored()
    {
        CalendarControl control;
        QList<QDateTime> seenWhileSending;
        connect(&control, &CalendarControl::selectedDate, this,
                [&](const QDateTime&) { seenWhileSending << control.currentSelectedDate(); });
        QSignalSpy spy(&control, &CalendarControl::selectedDate);

        control.changeSelectedDate(at(7, 0, 0));
        control.changeSelectedDate(at(7, 0, 0));

        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toDateTime(), at(7, 0, 0));
        QCOMPARE(seenWhileSending, QList<QDateTime>({at(5, 15, 5), at(7, 0, 0)}));
        QCOMPARE(control.currentSelectedDate(), at(7, 0, 0));
    }

    void expandedStateIsStoredThenSentEveryTime()
    {
        CalendarControl control;
        QList<bool> seenWhileSending;
        connect(&control, &CalendarControl::calendarExpanded, this,
                [&](bool) { seenWhileSending << control.isCalendarExpanded(); });
        QSignalSpy spy(&control, &CalendarControl::calendarExpanded);
        control.changeCalendarExpand(false);
        control.changeCalendarExpand(false);
        control.changeCalendarExpand(true);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(seenWhileSending, QList<bool>({false, false, true}));
    }

    void todayIsStoredAtOnceAndSentLater()
    {
        CalendarControl control;
        QStringList order;
        QList<QDateTime> storedWhileSending;
        connect(&control, &CalendarControl::selectedDate, this, [&](const QDateTime&) {
            order << "selectedDate";
            storedWhileSending << control.currentSelectedDate();
        });
        connect(&control, &CalendarControl::selectToday, this, [&] { order << "selectToday"; });
        QSignalSpy spy(&control, &CalendarControl::selectedDate);

        control.didSelectToday();
        QCOMPARE(control.currentSelectedDate(), at(5, 0, 0));
        QVERIFY(order.isEmpty());

        QTRY_COMPARE(order, QStringList({"selectedDate", "selectToday"}));
        QCOMPARE(spy.at(0).at(0).toDateTime(), at(5, 0, 0));
        QCOMPARE(storedWhileSending, QList<QDateTime>({at(5, 0, 0)}));
    }

    void midnightBetweenTheCallAndTheSending()
    {
        Clock::pin(at(5, 23, 59, 59));
        CalendarControl control;
        QSignalSpy spy(&control, &CalendarControl::selectedDate);
        control.didSelectToday();
        Clock::pin(at(6, 0, 0, 1));
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toDateTime(), at(6, 0, 0));
        QCOMPARE(control.currentSelectedDate(), at(5, 0, 0));
    }

    // Views bind to the properties: each stored change is announced once, with the new
    // value already readable; a request that stores the same value announces nothing.
    void propertiesAnnounceStoredChangesOnly()
    {
        CalendarControl control;
        QList<QDateTime> datesSeen;
        connect(&control, &CalendarControl::currentSelectedDateChanged, this,
                [&] { datesSeen << control.currentSelectedDate(); });
        QList<bool> expansionsSeen;
        connect(&control, &CalendarControl::isCalendarExpandedChanged, this,
                [&] { expansionsSeen << control.isCalendarExpanded(); });

        control.changeSelectedDate(at(5, 15, 5));
        control.changeSelectedDate(at(7, 0, 0));
        control.changeSelectedDate(at(7, 0, 0));
        control.didSelectToday();
        control.changeCalendarExpand(false);
        control.changeCalendarExpand(true);
        control.changeCalendarExpand(true);
        control.changeCalendarExpand(false);

        QCOMPARE(datesSeen, QList<QDateTime>({at(7, 0, 0), at(5, 0, 0)}));
        QCOMPARE(expansionsSeen, QList<bool>({true, false}));
    }
};

QTEST_GUILESS_MAIN(CalendarControlTests)
#include "CalendarControlTests.moc"
