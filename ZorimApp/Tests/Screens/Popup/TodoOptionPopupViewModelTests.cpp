#include "PinnedTimeZone.h"
#include "TodoWriteTest.h"

#include "Common/Clock.h"
#include "Data/TodoOptionList.h"
#include "State/TodoOptionPopupViewModel.h"
#include "Data/TodoUseCase.h"

#include <QTest>

using Type = TodoModel::TodoType;

namespace {

// Local time, so the zone has to be pinned before the first call. Day 0 gives an invalid date.
QDateTime may(int day, int hour = 9)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0));
}

} // namespace

class TodoOptionPopupViewModelTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<ZorimControl> m_control;
    // Counts the reloadCalendar events of the current m_control. It serves both as the signal that
    // a move has finished and as the check that it was announced once.
    int m_reloads = 0;

    // Source and destination differ only in type; the destination keeps the source's date, and the
    // chosen day travels separately as selectedDate. The view model gets a bare pointer to
    // m_control, which stays owned by this class. Tests that call update() on the returned
    // temporary drop their own reference before the reload arrives.
    std::shared_ptr<TodoOptionPopupViewModel> pendingMove(const TodoModel& source, Type destinationType,
                                                          const QDateTime& selectedDate)
    {
        TodoModel destination = source;
        destination.type = destinationType;
        return std::make_shared<TodoOptionPopupViewModel>(source, destination, selectedDate, m_control.get(),
                                                          m_store->useCase());
    }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        // Called by name because this slot hides the base's, and m_store has to be ready before a
        // test seeds it.
        TodoWriteTest::init();
        m_control = std::make_unique<ZorimControl>();
        // One test object runs all functions and data rows, so a count left over from the last run
        // would satisfy the wait for 1 at once.
        m_reloads = 0;
        connect(m_control.get(), &ZorimControl::event, this, [this](const ZorimControl::Event& event) {
            if (event.kind() == ZorimControl::Event::Kind::reloadCalendar)
                ++m_reloads;
        });
        Clock::pin(may(20, 12));
    }
    void cleanup()
    {
        // Torn down in the reverse order of init; destroying the control also ends its connection
        // to the counter.
        m_control.reset();
        TodoWriteTest::cleanup();
    }

    // An everyday series from the 1st to the 7th, moved from the 3rd to the someday list.
    void repeatingTodoMovedWithItsSeriesDeleted()
    {
        const QUuid seriesId = QUuid::createUuid();
        const RepeatModel rule(seriesId, RepeatModel::RepeatType::everyday(), may(1, 0), may(7, 0));
        const RepeatModel otherRule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(5, 0), may(5, 0));
        // Days 1 to 7 hold the occurrence at index 0 and a plain to-do at index 1. Day 8 lies past
        // the rule's end and holds only P8, at index 0.
        for (int day = 1; day <= 8; ++day) {
            if (day <= 7)
                m_store->seed(Type::today, QString("R%1").arg(day), 0, may(day), false,
                              TodoOptionList::encode({TodoOption::alarm(may(day, 8)), TodoOption::repeat(rule)}));
            m_store->seed(Type::today, QString("P%1").arg(day), day <= 7 ? 1 : 0, may(day));
        }
        // Same repeat type and a day inside the series' window, but another rule id, so it has to
        // survive the deletion.
        m_store->seed(Type::today, "X5", 2, may(5), false, TodoOptionList::encode({TodoOption::repeat(otherRule)}));
        m_store->seed(Type::someday, "S", 0);

        const auto move = pendingMove(m_store->find("R3"), Type::someday, may(10));
        move->update();
        // The second call must change nothing: one reload, and R3 in the someday list once.
        move->update();
        QTRY_COMPARE(m_reloads, 1);

        QCOMPARE(m_store->savedSomeday(), (QStringList{"R3", "S"}));
        const TodoModel moved = m_store->find("R3");
        // The moved to-do loses its rule but keeps its alarm, still at 08:00 on the 3rd.
        QVERIFY(!moved.repeatModel());
        QCOMPARE(moved.alarmDate(), may(3, 8));
        for (int day = 1; day <= 8; ++day) {
            const QStringList expected = day == 5 ? QStringList{"P5", "X5"} : QStringList{QString("P%1").arg(day)};
            QCOMPARE(m_store->savedDay(may(day)), expected);
        }
        QTest::qWait(20); // no second reload follows
        QCOMPARE(m_reloads, 1);
    }

    // Only the rule's days go: from its start (or today) through its end day (or up to
    // today). Today is the 20th; the to-do moved stands on the 20th.
    void seriesDeletedInTheRuleWindowOnly_data()
    {
        // In the start and end columns 0 stands for no date.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("occurrences");
        QTest::addColumn<QList<int>>("left");
        QTest::newRow("start and end; one moved past the end")
            << 18 << 22 << QList<int>{18, 19, 21, 22, 25} << QList<int>{25};
        QTest::newRow("no end: up to today") << 18 << 0 << QList<int>{18, 19, 21, 23} << QList<int>{21, 23};
        // The window runs from the 20th to the 22nd: 21 and 22 go, 18 lies before it and 23 after
        // it.
        QTest::newRow("no start: from today") << 0 << 22 << QList<int>{18, 21, 22, 23} << QList<int>{18, 23};
        QTest::newRow("neither: nothing") << 0 << 0 << QList<int>{18, 21} << QList<int>{18, 21};
    }
    void seriesDeletedInTheRuleWindowOnly()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QList<int>, occurrences);
        QFETCH(QList<int>, left);
        const auto dayOrNone = [](int day) { return day ? std::optional(may(day, 0)) : std::nullopt; };
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), dayOrNone(start),
                               dayOrNone(end));
        const QByteArray options = TodoOptionList::encode({TodoOption::repeat(rule)});
        // Seeded apart from the occurrences, none of which falls on the 20th, so the moved to-do
        // never counts among those left.
        m_store->seed(Type::today, "R20", 0, may(20), false, options);
        for (int day : occurrences)
            m_store->seed(Type::today, QString("R%1").arg(day), 0, may(day), false, options);

        pendingMove(m_store->find("R20"), Type::someday, may(20))->update();
        QTRY_COMPARE(m_reloads, 1);

        QCOMPARE(m_store->savedSomeday(), QStringList{"R20"});
        QList<int> stored;
        // Each of these days was seeded with one to-do, so a day still listing it was spared. The
        // days are collected in seeding order, which the left column has to follow.
        for (int day : occurrences) {
            if (m_store->savedDay(may(day)) == QStringList{QString("R%1").arg(day)})
                stored.append(day);
        }
        QCOMPARE(stored, left);
    }

    // The source has no date, so the moved to-do takes day and time from selectedDate, 2 May
    // 15:00. It lands above A and B, and its D-day option is dropped.
    void somedayTodoWithDdayMovedToTheTopOfTheDay()
    {
        m_store->seed(Type::today, "A", 0, may(2));
        m_store->seed(Type::today, "B", 1, may(2));
        m_store->seed(Type::someday, "S", 0, std::nullopt, false, TodoOptionList::encode({TodoOption::dday(may(30))}));
        m_store->seed(Type::someday, "T", 1);

        pendingMove(m_store->find("S"), Type::today, may(2, 15))->update();
        QTRY_COMPARE(m_reloads, 1);

        QCOMPARE(m_store->savedDay(may(2)), (QStringList{"S", "A", "B"}));
        QCOMPARE(m_store->savedSomeday(), QStringList{"T"});
        const TodoModel moved = m_store->find("S");
        QCOMPARE(moved.date, may(2, 15));
        QVERIFY(!moved.ddayDate());
    }

    // The rule's dates, 1 to 7 May, do cover R2; the type alone keeps it from being deleted, while
    // R1 still moves.
    void ruleOfTypeNoneDeletesNothing()
    {
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::none(), may(1, 0), may(7, 0));
        m_store->seed(Type::today, "R1", 0, may(1), false, TodoOptionList::encode({TodoOption::repeat(rule)}));
        m_store->seed(Type::today, "R2", 0, may(2), false, TodoOptionList::encode({TodoOption::repeat(rule)}));

        pendingMove(m_store->find("R1"), Type::someday, may(1))->update();
        QTRY_COMPARE(m_reloads, 1);
        QCOMPARE(m_store->savedSomeday(), QStringList{"R1"});
        QCOMPARE(m_store->savedDay(may(2)), QStringList{"R2"});
    }

    // The move and the deletion of the rest of the series are one transaction: all or nothing.
    void failedMoveDeletesNothing()
    {
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(1, 0), may(2, 0));
        m_store->seed(Type::today, "R1", 0, may(1), false, TodoOptionList::encode({TodoOption::repeat(rule)}));
        m_store->seed(Type::today, "R2", 0, may(2), false, TodoOptionList::encode({TodoOption::repeat(rule)}));
        // The disk refuses the moved to-do in the someday list.
        m_store->refuseWritesOf(Type::someday, "R1");

        pendingMove(m_store->find("R1"), Type::someday, may(1))->update();
        // The reload is sent after a refused write too, so it can be awaited here as in the other
        // tests.
        QTRY_COMPARE(m_reloads, 1);
        QCOMPARE(m_store->savedDay(may(1)), QStringList{"R1"});
        QCOMPARE(m_store->savedDay(may(2)), QStringList{"R2"});
        QCOMPARE(m_store->savedSomeday(), QStringList{});
    }
};

QTEST_MAIN(TodoOptionPopupViewModelTests)
#include "TodoOptionPopupViewModelTests.moc"
