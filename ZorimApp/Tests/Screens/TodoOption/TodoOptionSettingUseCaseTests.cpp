#include "PinnedTimeZone.h"
#include "TodoWriteTest.h"

#include "Data/TodoDay.h"
#include "Data/TodoOptionList.h"
#include "Data/TodoOptionSettingUseCase.h"

#include <QTest>

using Type = TodoModel::TodoType;
using DateChange = TodoOptionSettingUseCase::DateChange;

namespace {

// A wall-clock time without a fixed zone: the same call names another moment once pinTimeZone()
// has changed the zone.
QDateTime may(int day, int hour = 9)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0));
}

// QCoro's waitFor never returns from a task that throws: the error comes back as a value.
template<typename Value>
QCoro::Task<std::variant<Value, QString>> caught(QCoro::Task<Value> task)
{
    // The exception is caught inside this coroutine, so the outer task ends normally and the
    // variant holds either the value or the error's text. The task is moved because it cannot be
    // copied.
    try {
        co_return co_await std::move(task);
    } catch (const std::exception& error) {
        co_return QString::fromUtf8(error.what());
    }
}

} // namespace

// To-dos are told apart by their text. The tests seed them with an index in their list and compare
// the saved lists as texts in order, so a wrong index shows as a wrong list.
class TodoOptionSettingUseCaseTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<TodoOptionSettingUseCase> m_useCase;

    // Another writer changes the stored to-do while the sheet holds its copy.
    void storeMeanwhile(const TodoModel& todo, const TodoModel& values, TodoFields fields)
    {
        // The lambda holds its own copies. The to-do is looked up by type and id and must be
        // stored, since the result of find() is dereferenced at once; `fields` names what is taken
        // from `values`, whose other members are just defaults.
        QCoro::waitFor(m_store->useCase()->perform([todo, values, fields](TodoBatch& batch) {
            batch.update(*batch.find(todo.type, todo.id), values, fields);
        }));
    }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    // Runs before each data row too, so rows do not see each other's to-dos. The base goes first,
    // because the use case is built on its store.
    void init()
    {
        TodoWriteTest::init();
        m_useCase = std::make_unique<TodoOptionSettingUseCase>(m_store->useCase());
    }
    void cleanup()
    {
        // A test may have left another zone pinned. The use case is then dropped before the base
        // tears down the store it works on.
        pinTimeZone("Europe/Berlin");
        m_useCase.reset();
        TodoWriteTest::cleanup();
    }

    // B of the 2nd (A, B, C) changes only its date; the 3rd holds X, Y.
    void dateChangeKeepsBothDaysInOrder_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("isTomorrow");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QStringList>("oldDay");
        QTest::addColumn<QStringList>("newDay");

        // Four cases in three zones, twelve rows. The helper already streams the zone, so a case
        // goes on with isTomorrow.
        for (const QByteArray zone : {"Europe/Berlin", "Pacific/Auckland", "America/Santiago"}) {
            const auto row = [&zone](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, zone.constData()) << zone;
            };
            // B stands at 14:00 on the 2nd. Delaying keeps the clock time, giving the 3rd at
            // 14:00, while a chosen day arrives as its midnight. In both cases B joins the end of
            // the day, after X and Y.
            row("tomorrow") << true << may(3, 14) << QStringList{"A", "C"} << QStringList{"X", "Y", "B"};
            row("another day") << false << may(3, 0) << QStringList{"A", "C"} << QStringList{"X", "Y", "B"};
            // B keeps its place between A and C, though its time goes from 14:00 to midnight.
            row("the same day") << false << may(2, 0) << QStringList{"A", "B", "C"} << QStringList{"A", "B", "C"};
            row("an empty day") << false << may(10, 0) << QStringList{"A", "C"} << QStringList{"B"};
        }
    }
    void dateChangeKeepsBothDaysInOrder()
    {
        QFETCH(QByteArray, zone);
        QFETCH(bool, isTomorrow);
        QFETCH(QDateTime, date);
        QFETCH(QStringList, oldDay);
        QFETCH(QStringList, newDay);
        // Must come before the moments below are made, as they are read in the pinned zone.
        pinTimeZone(zone);
        // The table's moments are wall-clock times of the zone.
        date = QDateTime(date.date(), date.time());
        // An alarm and a repeat rule ride along on B; the move must leave both as they are.
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(1, 0), may(9, 0));
        const QByteArray options = TodoOptionList::encode({TodoOption::alarm(may(2, 8)), TodoOption::repeat(rule)});
        m_store->seed(Type::today, "A", 0, may(2));
        const TodoModel copy = m_store->seed(Type::today, "B", 1, may(2, 14), false, options);
        m_store->seed(Type::today, "C", 2, may(2));
        m_store->seed(Type::today, "X", 0, may(3));
        m_store->seed(Type::today, "Y", 1, may(3));
        // The copy still says not completed. If the move wrote the whole copy back, the check of
        // stored.completed would fail.
        storeMeanwhile(copy, TodoModel{.completed = true}, TodoField::completed);

        // delayToTomorrow() works out the day itself; on those rows `date` is just the expected
        // value.
        const std::optional<DateChange> change =
            QCoro::waitFor(isTomorrow ? m_useCase->delayToTomorrow(copy) : m_useCase->changeDate(copy, date));

        QVERIFY(change);
        QCOMPARE(m_store->savedDay(may(2)), oldDay);
        QCOMPARE(m_store->savedDay(date), newDay);
        const TodoModel stored = m_store->find("B");
        QCOMPARE(stored.date, date);
        QVERIFY(stored.completed);
        // Comparing the encoded lists covers the options' content and order at once.
        QCOMPARE(TodoOptionList::encode(stored.options),
                 TodoOptionList::encode({TodoOption::alarm(may(2, 8)), TodoOption::repeat(rule)}));
        QCOMPARE(stored.alarmDate(), may(2, 8));
        QCOMPARE(change->todo.date, date);
        // The returned index is B's place in the new day: 2 behind X and Y, 1 on its own day, 0 on
        // the empty one.
        QCOMPARE(change->todo.index, qint64(newDay.indexOf("B")));
        // The previous date keeps its clock time; it is not cut down to the start of the day.
        QCOMPARE(change->previousDate, may(2, 14));
    }

    // A to-do planned in one zone, moved on a machine in another: to the next day of its own
    // calendar at the same clock time (across the night its summer time starts), or to the
    // start of the day chosen, in its zone.
    void aMovedTodoKeepsToTheCalendarOfItsZone_data()
    {
        QTest::addColumn<QByteArray>("planned");
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("isTomorrow");
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone berlin("Europe/Berlin");
        const QTimeZone angeles("America/Los_Angeles");
        // Berlin's clocks go forward in the night to 29 March 2026. 9:00 is 08:00 UTC on the 28th
        // but 07:00 UTC on the 29th, so the move is 23 hours; adding 24 would land on 10:00.
        QTest::newRow("tomorrow, planned in Berlin, moved in UTC")
            << QByteArray("Europe/Berlin") << QByteArray("UTC") << QDateTime(QDate(2026, 3, 28), QTime(9, 0), berlin)
            << true << QDate() << QDateTime(QDate(2026, 3, 29), QTime(9, 0), berlin);
        const QTimeZone seoul("Asia/Seoul");
        // Midnight of the 20th in Seoul is 7:00 on the 19th in Los Angeles. Counting on the
        // machine's calendar would start from the wrong day.
        QTest::newRow("tomorrow, planned in Seoul, moved in Los Angeles")
            << QByteArray("Asia/Seoul") << QByteArray("America/Los_Angeles")
            << QDateTime(QDate(2026, 12, 20), QTime(0, 0), seoul) << true << QDate()
            << QDateTime(QDate(2026, 12, 21), QTime(0, 0), seoul);
        // The start of the 20th in Seoul is still the 19th in Los Angeles. The chosen calendar day
        // has to survive, not the moment, so the result is midnight of the 20th in Los Angeles.
        QTest::newRow("a day chosen in Seoul, planned in Los Angeles")
            << QByteArray("America/Los_Angeles") << QByteArray("Asia/Seoul")
            << QDateTime(QDate(2026, 12, 18), QTime(0, 0), angeles) << false << QDate(2026, 12, 20)
            << QDateTime(QDate(2026, 12, 20), QTime(0, 0), angeles);
    }
    void aMovedTodoKeepsToTheCalendarOfItsZone()
    {
        QFETCH(QByteArray, planned);
        QFETCH(QByteArray, machine);
        QFETCH(QDateTime, date);
        QFETCH(bool, isTomorrow);
        QFETCH(QDate, chosen);
        QFETCH(QDateTime, expected);
        // Seeded as a whole model, because the row needs its own timeZone.
        m_store->seed(TodoModel{.id = QUuid::createUuid(),
                                .type = Type::today,
                                .todo = QStringLiteral("B"),
                                .date = date,
                                .timeZone = QString::fromUtf8(planned)});
        // Pinned before the to-do is read back and moved, so the planned zone can come just from
        // the stored timeZone.
        pinTimeZone(machine);
        const TodoModel todo = m_store->find("B");
        // On the "tomorrow" rows `chosen` is a null date, but the conditional then leaves that
        // branch unevaluated.
        const std::optional<DateChange> change =
            QCoro::waitFor(isTomorrow ? m_useCase->delayToTomorrow(todo)
                                      : m_useCase->changeDate(todo, TodoDay::startOf(chosen, std::nullopt)));
        QVERIFY(change);
        const TodoModel stored = m_store->find("B");
        // The first check compares moments, whatever zone the stored date is expressed in; the
        // second compares the day on the to-do's own calendar.
        QCOMPARE(stored.date->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(TodoDay::of(stored), expected.date());
    }

    void dateChangeIsOneTransaction()
    {
        // A stays behind on the 2nd, so the move touches two days: one loses B, the other gains
        // it.
        m_store->seed(Type::today, "A", 0, may(2));
        const TodoModel b = m_store->seed(Type::today, "B", 1, may(2));
        // Counted after the seeds, so just the move's own transaction is measured.
        const int before = m_store->transactions();
        QVERIFY(QCoro::waitFor(m_useCase->changeDate(b, may(4, 0))));
        QTRY_COMPARE(m_store->transactions(), before + 1);
    }

    void daysOfAChange_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("previous");
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<QList<QDateTime>>("days");
        // The day left comes first, the day reached second.
        QTest::newRow("to another day") << std::optional(may(2)) << std::optional(may(3, 0))
                                        << QList{may(2), may(3, 0)};
        // 9:00 and midnight of the 2nd are one day, so a single entry remains, and it is the
        // previous moment.
        QTest::newRow("on its day") << std::optional(may(2)) << std::optional(may(2, 0)) << QList{may(2)};
        QTest::newRow("without a date") << std::optional<QDateTime>() << std::optional<QDateTime>()
                                        << QList<QDateTime>{};
    }
    void daysOfAChange()
    {
        QFETCH(std::optional<QDateTime>, previous);
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(QList<QDateTime>, days);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((DateChange{TodoModel{.date = date}, previous}.days()), days);
    }

    void aTodoNoLongerStoredIsNotMoved()
    {
        m_store->seed(Type::today, "A", 0, may(2));
        // Both models have fresh ids and are not seeded, so a lookup by id finds nothing.
        const TodoModel gone = TodoModel{.id = QUuid::createUuid(), .type = Type::today, .todo = "G", .date = may(2)};
        const TodoModel someday = TodoModel{.id = QUuid::createUuid(), .type = Type::someday, .todo = "S"};
        const int before = m_store->transactions();
        // A missing to-do is an ordinary answer: the tasks return an empty optional instead of
        // throwing, and do not open a write transaction.
        QVERIFY(!QCoro::waitFor(m_useCase->delayToTomorrow(gone)));
        QVERIFY(!QCoro::waitFor(m_useCase->changeDate(gone, may(3))));
        QVERIFY(!QCoro::waitFor(m_useCase->changeTodoType(someday, may(3))));
        QVERIFY(!QCoro::waitFor(m_useCase->updateText(gone, "new")));
        QVERIFY(!QCoro::waitFor(m_useCase->updateAlarm(gone, true, may(2))));
        QVERIFY(!QCoro::waitFor(m_useCase->fetch(gone)));
        QTest::qWait(20); // nothing is written late
        QCOMPARE(m_store->transactions(), before);
        QCOMPARE(m_store->savedDay(may(2)), QStringList{"A"});
    }

    // S2 of a someday list of five moves to a day holding three to-dos.
    void somedayTodoMovesToADay_data()
    {
        QTest::addColumn<int>("dayCount");
        QTest::addColumn<QStringList>("day");
        // S2 takes its someday index along: 2 puts it between D1 and D2. On an empty day there is
        // no place 2, so it lands at 0.
        QTest::newRow("a day of three") << 3 << QStringList{"D0", "D1", "S2", "D2"};
        QTest::newRow("an empty day") << 0 << QStringList{"S2"};
    }
    void somedayTodoMovesToADay()
    {
        QFETCH(int, dayCount);
        QFETCH(QStringList, day);
        for (int i = 0; i < dayCount; ++i)
            m_store->seed(Type::today, QString("D%1").arg(i), i, may(2));
        TodoModel copy;
        for (int i = 0; i < 5; ++i) {
            // The alarm on the 20th belongs to no day of the move and must come through unchanged.
            const QByteArray options = TodoOptionList::encode({TodoOption::alarm(may(20, 8))});
            const TodoModel seeded =
                m_store->seed(Type::someday, QString("S%1").arg(i), i, std::nullopt, false, options);
            if (i == 2)
                copy = seeded;
        }
        // Completed after the copy was taken, so the move has to carry the stored value, not the
        // copy's.
        storeMeanwhile(copy, TodoModel{.completed = true}, TodoField::completed);

        const std::optional<TodoModel> moved = QCoro::waitFor(m_useCase->changeTodoType(copy, may(2, 15)));

        QVERIFY(moved);
        // The four left behind keep their order once S2 is gone.
        QCOMPARE(m_store->savedSomeday(), (QStringList{"S0", "S1", "S3", "S4"}));
        QCOMPARE(m_store->savedDay(may(2)), day);
        const TodoModel stored = m_store->find("S2");
        // The to-do changes type but keeps its id, and its date keeps the 15:00 of the moment
        // passed in.
        QCOMPARE(stored.type, Type::today);
        QCOMPARE(stored.id, copy.id);
        QCOMPARE(stored.date, may(2, 15));
        QVERIFY(stored.completed);
        QCOMPARE(stored.alarmDate(), may(20, 8));
        QCOMPARE(moved->index, qint64(day.indexOf("S2")));
    }

    void failedMoveLeavesTheTodoInTheSomedayList()
    {
        m_store->seed(Type::today, "D0", 0, may(2));
        m_store->seed(Type::someday, "S0", 0);
        const TodoModel copy = m_store->seed(Type::someday, "S1", 1);
        // The refusal hits S1 as a today to-do, the arriving half of the move. If the halves were
        // saved apart, S1 could be lost from the someday list.
        m_store->refuseWritesOf(Type::today, "S1");

        // Wrapped in caught(), as the failure is thrown and a plain waitFor would hang on it.
        const auto answer = QCoro::waitFor(caught(m_useCase->changeTodoType(copy, may(2))));

        QVERIFY(std::holds_alternative<QString>(answer));
        QCOMPARE(m_store->savedSomeday(), (QStringList{"S0", "S1"}));
        QCOMPARE(m_store->savedDay(may(2)), QStringList{"D0"});
    }

    void alarmFollowsTheSwitch_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("date");
        QTest::addColumn<bool>("wasOn");
        QTest::addColumn<QList<QDateTime>>("alarms");
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<QList<QDateTime>>("expected");
        // The to-do's 14:30 does not matter for a new alarm: it is set to 9:00 on the to-do's day.
        const std::optional<QDateTime> june5 = QDateTime(QDate(2024, 6, 5), QTime(14, 30));
        const QDateTime nine = QDateTime(QDate(2024, 6, 5), QTime(9, 0));
        QTest::newRow("switched on") << june5 << false << QList<QDateTime>{} << true << QList{nine};
        // Nine plus eleven hours is 20:00. Switching on again replaces that time instead of adding
        // a second alarm.
        QTest::newRow("on again over 20:00") << june5 << true << QList{nine.addSecs(11 * 3600)} << true << QList{nine};
        QTest::newRow("an inherited alarm") << june5 << false << QList{may(1, 20)} << true << QList{nine};
        // With no date, the day comes from the moment passed to updateAlarm(), 20 May at 12:00,
        // and again the alarm is at 9:00.
        QTest::newRow("without a date") << std::optional<QDateTime>() << false << QList<QDateTime>{} << true
                                        << QList{may(20, 9)};
        // Switching off removes both alarms, also the one on another day.
        QTest::newRow("switched off") << june5 << true << QList{nine, may(1, 20)} << false << QList<QDateTime>{};
    }
    void alarmFollowsTheSwitch()
    {
        QFETCH(std::optional<QDateTime>, date);
        QFETCH(bool, wasOn);
        QFETCH(QList<QDateTime>, alarms);
        QFETCH(bool, isOn);
        QFETCH(QList<QDateTime>, expected);
        // The D-day must outlast each way of switching, so it is in the list from the start.
        QList<TodoOption> options{TodoOption::dday(may(30))};
        for (const QDateTime& alarm : alarms)
            options.append(TodoOption::alarm(alarm));
        TodoModel copy = m_store->seed(Type::today, "A", 0, date, false, TodoOptionList::encode(options));
        // Switched on after the copy was taken, so the copy still says off.
        if (wasOn)
            storeMeanwhile(copy, TodoModel{.receiveNotification = true}, TodoField::receiveNotification);

        const std::optional<TodoModel> stored = QCoro::waitFor(m_useCase->updateAlarm(copy, isOn, may(20, 12)));

        QVERIFY(stored);
        const TodoModel saved = m_store->find("A");
        QCOMPARE(saved.receiveNotification, isOn);
        QList<QDateTime> savedAlarms;
        // Gathers the alarms one by one, because alarmDate() gives a single date and a leftover
        // alarm could stay hidden behind it.
        for (const TodoOption& option : saved.options) {
            if (option.alarmDate())
                savedAlarms.append(*option.alarmDate());
        }
        QCOMPARE(savedAlarms, expected);
        QCOMPARE(saved.ddayDate(), may(30));
        QCOMPARE(TodoOptionList::encode(stored->options), TodoOptionList::encode(saved.options));
    }
};

QTEST_GUILESS_MAIN(TodoOptionSettingUseCaseTests)
#include "TodoOptionSettingUseCaseTests.moc"
