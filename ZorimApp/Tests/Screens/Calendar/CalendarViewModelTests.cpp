/*
 * Checks how a calendar view model pages through weeks and months, which reads it asks for, and
 * what it keeps when they finish late, out of order or with an error. A test of the view model
 * pins the clock, builds it over a recording reader and calls it. The read then waits as an object
 * that the test answers or fails, and the outcome travels back through a coroutine to the list,
 * the selection and the day summaries. Pages are compared by index and by their first and last
 * cells. The tint tests need no view model: they call its static function on summaries built from
 * a plain list.
 */
#include "PinnedTimeZone.h"
#include "TodoValues.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Date.h"
#include "Data/TodoStoreChanges.h"
#include "Screens/Calendar/CalendarUseCase.h"
#include "Screens/Calendar/CalendarViewModel.h"

#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

using Type = DateGenerateHelper::DateGenerateType;

// One read the view model asked for, answered when the test says so.
class PendingRead : public QObject
{
    Q_OBJECT

public:
    PendingRead(QDateTime start, QDateTime end)
        : start(std::move(start))
        , end(std::move(end))
    {
    }

    // Stores the result before finishing, because the waiting coroutine copies it out as soon as
    // it resumes. Control returns after the event loop has run, so a test can check the view model
    // on the next line.
    void answer(QList<TodoModel> result)
    {
        todos = std::move(result);
        finish();
    }
    // Wakes the same waiter as answer() does; the flag set beforehand makes the resumed read throw
    // instead of returning a list.
    void fail()
    {
        failed = true;
        finish();
    }

    const QDateTime start;
    const QDateTime end;
    QList<TodoModel> todos;
    bool failed = false;
    // Set for both outcomes, so the recorder can tell which reads still have a coroutine waiting
    // on them.
    bool finished = false;

signals:
    // Emitted for a failure too: it says that the read is settled, and the failed flag says how.
    void answered();

private:
    // The waiting read resumes from the event loop.
    void finish()
    {
        finished = true;
        emit answered();
        // One pass may resume a coroutine whose own completion needs another pass to reach its
        // awaiter, so the loop is turned a few times before the test goes on.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }
};

// Records every read and holds it until answered, so tests choose the order reads finish in.
class RecordingReader
{
public:
    // A read still waiting fails, so that no waiting task outlives the test.
    ~RecordingReader()
    {
        // Reads the list through as_const so that the loop does not detach it. Failing a read
        // throws inside its coroutine, which lets the frame and its share of the pending object
        // go.
        for (const auto& pending : std::as_const(reads)) {
            if (!pending->finished)
                pending->fail();
        }
    }

    // The lambda is no coroutine itself; it only forwards to the member function below. It
    // captures this, so the recorder has to be alive whenever the use case asks for a read.
    CalendarUseCase::Reader reader()
    {
        return [this](QDateTime start, QDateTime end) { return read(std::move(start), std::move(end)); };
    }

    // In the order they were asked for: at(0) is the oldest and last() the newest. Settled reads
    // stay in the list, so its size counts all requests so far.
    QList<std::shared_ptr<PendingRead>> reads;

private:
    // A QCoro task starts running when it is called, so the pending read is in the list before the
    // caller gets its task back. That is why a test can answer a read right after the call that
    // caused it.
    QCoro::Task<QList<TodoModel>> read(QDateTime start, QDateTime end)
    {
        // Shared between the list and the coroutine frame, so the object that emits the signal
        // stays alive for as long as either needs it. After resuming, the coroutine touches this
        // object and no member of the recorder.
        const auto pending = std::make_shared<PendingRead>(std::move(start), std::move(end));
        reads.append(pending);
        co_await qCoro(pending.get(), &PendingRead::answered);
        if (pending->failed)
            throw std::runtime_error("the store could not be read");
        co_return pending->todos;
    }
};

namespace {

// Counts elapsed hours from the first moment of the day, not clock hours. On 31 March 2024 in
// Berlin the clocks go forward at night, so hour 10 is the moment the clock shows 11:00. The day
// is still the intended one.
QDateTime at(int year, int month, int day, int hour = 0)
{
    return Date::startOfDay(QDate(year, month, day)).addSecs(hour * 3600);
}

// Rebuilds the date from the cell's own year, month and day. It needs a page with at least one
// row; in a month page the result may belong to the month before.
QDate firstDay(const CalendarMonthModel& page)
{
    const CalendarDayModel& day = page.weekModels().first().dayModels().first();
    return QDate(int(day.year()), int(day.month()), int(day.day()));
}

// In a week page the single row is both first and last, so this is its seventh day. In a month
// page it shows where the rows stop, and so whether trailing rows were dropped.
QDate lastDay(const CalendarMonthModel& page)
{
    const CalendarDayModel& day = page.weekModels().last().dayModels().last();
    return QDate(int(day.year()), int(day.month()), int(day.day()));
}

QList<qint64> indexes(const CalendarViewModel& viewModel)
{
    QList<qint64> result;
    for (const CalendarMonthModel& page : viewModel.monthModels())
        result.append(page.index());
    return result;
}

// Starts from the dummy and gives it a fresh id, so that two to-dos made here differ even with the
// same text and date.
TodoModel todoOn(const QDateTime& date, const QString& text)
{
    TodoModel todo = TodoModel::dummy();
    todo.id = QUuid::createUuid();
    todo.type = TodoModel::TodoType::today;
    todo.todo = text;
    todo.date = date;
    return todo;
}

} // namespace

class CalendarViewModelTests : public QObject
{
    Q_OBJECT

    RecordingReader* m_reader = nullptr;
    // Must be destroyed before the reader, since it holds a use case whose reader function points
    // into that object.
    std::unique_ptr<CalendarViewModel> m_viewModel;

    // The clock is pinned first because the view model takes its opening dates from now. The
    // reference stays valid until cleanup() or another call of this function.
    CalendarViewModel& make(const QDateTime& now)
    {
        Clock::pin(now);
        delete m_reader;
        m_reader = new RecordingReader;
        m_viewModel = std::make_unique<CalendarViewModel>(std::make_shared<CalendarUseCase>(m_reader->reader()));
        return *m_viewModel;
    }

    // Answers the read and checks it covered the window around the shown page.
    void answerLast(const QList<TodoModel>& todos = {})
    {
        // Guards last(), which needs a list that is not empty. A failed QVERIFY returns from this
        // helper alone, so the calling test continues.
        QVERIFY(!m_reader->reads.isEmpty());
        m_reader->reads.last()->answer(todos);
    }

    // Takes the expected window from the current date at the moment of the check, so call it
    // before the page moves on. It uses the use case's own window function, whose results are
    // pinned with literal dates in a separate test.
    void checkReadAroundCurrentDate(const std::shared_ptr<PendingRead>& read)
    {
        const auto [start, end] = CalendarUseCase::window(m_viewModel->currentDate());
        QCOMPARE(read->start, start);
        QCOMPARE(read->end, end);
    }

private slots:
    // Runs once before the tests and their data functions, so the dates that at() builds for the
    // data rows are already in this zone.
    void initTestCase() { pinTimeZone("Europe/Berlin"); }
    // Runs after every test and data row, also after a failed one. The view model goes first;
    // deleting the recorder then fails the reads still waiting. The clock is released last, which
    // also covers the tests that pin it without make().
    void cleanup()
    {
        m_viewModel.reset();
        delete m_reader;
        m_reader = nullptr;
        Clock::unpin();
    }

    // 30 October 2024 is a Wednesday, so the middle page starts on Sunday the 27th. The current
    // date is cut to the start of its day while the selection keeps 15:00. Construction reads
    // nothing, which lets other tests count reads from zero.
    void createdWithThreeWeeksAroundNow()
    {
        const CalendarViewModel& viewModel = make(at(2024, 10, 30, 15));
        QCOMPARE(viewModel.currentType(), Type::weekly);
        QCOMPARE(indexes(viewModel), (QList<qint64>{0, 1, 2}));
        QCOMPARE(firstDay(viewModel.monthModels().at(0)), QDate(2024, 10, 20));
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2024, 10, 27));
        QCOMPARE(firstDay(viewModel.monthModels().at(2)), QDate(2024, 11, 3));
        QCOMPARE(viewModel.currentDate(), at(2024, 10, 30));
        QCOMPARE(viewModel.selectedDate(), at(2024, 10, 30, 15));
        QVERIFY(viewModel.currentMonthTodo().isEmpty());
        QVERIFY(m_reader->reads.isEmpty());
        QCOMPARE(viewModel.currentWeekCount(), 1);
    }

    // The start is the first of the previous month and the end the first of the month after next,
    // itself excluded. For 15 May that is 1 April up to 1 July. The December and January rows
    // cross the year on either side.
    void windowRunsFromThePreviousMonthToTheMonthAfterNext_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("15 May 2024") << at(2024, 5, 15, 9) << QDate(2024, 4, 1) << QDate(2024, 7, 1);
        QTest::newRow("31 Dec 2024") << at(2024, 12, 31, 23) << QDate(2024, 11, 1) << QDate(2025, 2, 1);
        QTest::newRow("1 Jan 2025") << at(2025, 1, 1) << QDate(2024, 12, 1) << QDate(2025, 3, 1);
    }
    void windowRunsFromThePreviousMonthToTheMonthAfterNext()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const auto window = CalendarUseCase::window(date);
        QCOMPARE(window.first, Date::startOfDay(start));
        QCOMPARE(window.second, Date::startOfDay(end));
    }

    // Showing the first or last of the three pages moves all three by one, so that there is again
    // a page on each side. From 4, 5, 6, showing 6 gives 5, 6, 7, while showing the middle page 5
    // leaves them. A read is asked for in each case.
    void fetchDateMovesAtTheOuterPagesAndReadsOnce_data()
    {
        QTest::addColumn<Type>("type");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<QList<qint64>>("expectedIndexes");
        QTest::addColumn<QDateTime>("expectedCurrentDate");
        // From pages 4, 5, 6 showing 15 May 2024.
        QTest::newRow("month back") << Type::monthly << qint64(4) << QList<qint64>{3, 4, 5} << at(2024, 4, 15);
        QTest::newRow("month forward") << Type::monthly << qint64(6) << QList<qint64>{5, 6, 7} << at(2024, 6, 15);
        QTest::newRow("month stays") << Type::monthly << qint64(5) << QList<qint64>{4, 5, 6} << at(2024, 5, 15);
        QTest::newRow("week back") << Type::weekly << qint64(4) << QList<qint64>{3, 4, 5} << at(2024, 5, 8);
        QTest::newRow("week forward") << Type::weekly << qint64(6) << QList<qint64>{5, 6, 7} << at(2024, 5, 22);
    }
    void fetchDateMovesAtTheOuterPagesAndReadsOnce()
    {
        QFETCH(Type, type);
        QFETCH(qint64, index);
        QFETCH(QList<qint64>, expectedIndexes);
        QFETCH(QDateTime, expectedCurrentDate);

        // Starting at pages 0, 1, 2 on 15 January, showing 2, 3, 4 and 5 in turn steps to 15
        // February, March, April and May, which leaves pages 4, 5, 6.
        CalendarViewModel& viewModel = make(at(2024, 1, 15));
        // Four pages forward, then back to 15 May 2024 in the wanted type.
        for (qint64 shown = 2; shown <= 5; ++shown)
            viewModel.fetchDate(shown, Type::monthly);
        QCOMPARE(indexes(viewModel), (QList<qint64>{4, 5, 6}));
        QCOMPARE(viewModel.currentDate(), at(2024, 5, 15));
        // The week strip is laid around the selected day, which is still 15 January here. The
        // selection takes effect once its read is answered, so that has to happen before switching
        // to weeks. The indexes carry on and do not restart at 0.
        if (type == Type::weekly) {
            viewModel.setSelectedDate(at(2024, 5, 15));
            answerLast();
            viewModel.update(Type::weekly);
            QCOMPARE(indexes(viewModel), (QList<qint64>{4, 5, 6}));
        }
        const qsizetype readsBefore = m_reader->reads.size();

        viewModel.fetchDate(index, type);
        QCOMPARE(indexes(viewModel), expectedIndexes);
        QCOMPARE(viewModel.currentDate(), expectedCurrentDate);
        QCOMPARE(m_reader->reads.size(), readsBefore + 1);
        checkReadAroundCurrentDate(m_reader->reads.last());
    }

    // The 31st is chosen because neither neighbour has that day: the pages must still be February
    // and April, with no month skipped. February runs from 28 January to 2 March in five rows,
    // March needs six, and April again five.
    void monthGridAtTheEndOfMarch()
    {
        CalendarViewModel& viewModel = make(at(2024, 3, 31, 10));
        QSignalSpy typeChanges(&viewModel, &CalendarViewModel::currentTypeChanged);
        viewModel.update(Type::monthly);
        QCOMPARE(typeChanges.size(), 1);
        QCOMPARE(indexes(viewModel), (QList<qint64>{0, 1, 2}));
        const QList<CalendarMonthModel>& pages = viewModel.monthModels();
        QCOMPARE(firstDay(pages.at(0)), QDate(2024, 1, 28));
        QCOMPARE(lastDay(pages.at(0)), QDate(2024, 3, 2));
        QCOMPARE(firstDay(pages.at(1)), QDate(2024, 2, 25));
        QCOMPARE(lastDay(pages.at(1)), QDate(2024, 4, 6));
        QCOMPARE(firstDay(pages.at(2)), QDate(2024, 3, 31));
        QCOMPARE(lastDay(pages.at(2)), QDate(2024, 5, 4));
        QCOMPARE(viewModel.currentWeekCount(), 6);
        // DateGenerateHelper makes six rows for a month; a row without a day of the page's month
        // must not reach the page.
        for (const CalendarMonthModel& page : pages) {
            for (const CalendarWeekModel& row : page.weekModels())
                QVERIFY(row.hasCurrentMonth());
        }
        QCOMPARE(m_reader->reads.size(), 1);
        checkReadAroundCurrentDate(m_reader->reads.last());

        // The same type again announces nothing.
        viewModel.update(Type::monthly);
        QCOMPARE(typeChanges.size(), 1);
    }

    // February 2026 starts on a Sunday and has 28 days, so it fills exactly four rows and the two
    // rows of March days are dropped.
    void februaryOfFourRows()
    {
        CalendarViewModel& viewModel = make(at(2026, 2, 10));
        viewModel.update(Type::monthly);
        QCOMPARE(viewModel.currentWeekCount(), 4);
    }

    // 8 March 2026 is a Sunday, the last day of a week that starts on Monday, so the strip must
    // run from the 2nd to the 8th. DateGenerateHelper given that Sunday with a Monday start
    // returns the week from the 9th, which would leave the selected day off the page.
    void mondayStripAroundASelectedSunday()
    {
        CalendarViewModel& viewModel = make(at(2026, 3, 8, 12));
        viewModel.setNeedsStartMonday(true);
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 2));
        QCOMPARE(lastDay(viewModel.monthModels().at(1)), QDate(2026, 3, 8));
        const QUuid shownPage = viewModel.monthModels().at(1).id();
        const qsizetype reads = m_reader->reads.size();

        // Setting the value it already has must neither rebuild nor read. Comparing the page's id
        // shows this, where equal days alone would not reveal a rebuilt page.
        viewModel.setNeedsStartMonday(true);
        QCOMPARE(viewModel.monthModels().at(1).id(), shownPage);
        QCOMPARE(m_reader->reads.size(), reads);
    }

    // Opened on a Sunday with the week starting on Monday, a Wednesday of the week
    // tapped: the next week follows the shown one, in both directions.
    void mondayStripSwipesToTheNeighbouringWeeks()
    {
        CalendarViewModel& viewModel = make(at(2026, 3, 8, 12));
        viewModel.setNeedsStartMonday(true);
        viewModel.setSelectedDate(at(2026, 3, 4));
        answerLast();
        QCOMPARE(viewModel.selectedDate(), at(2026, 3, 4));

        // The index is looked up anew before each swipe, because the three pages and their indexes
        // shift with every move to an outer page.
        viewModel.fetchDate(viewModel.monthModels().last().index(), Type::weekly);
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 9));
        QCOMPARE(firstDay(viewModel.monthModels().at(2)), QDate(2026, 3, 16));

        viewModel.fetchDate(viewModel.monthModels().first().index(), Type::weekly);
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 2));
        viewModel.fetchDate(viewModel.monthModels().first().index(), Type::weekly);
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 2, 23));
    }

    // Pages follow reset() at once, before the reads are answered, and the late answers must not
    // move them away again. 25 March lies in the week from Sunday the 22nd, today in the week from
    // the 8th.
    void todayInTheStripShowsTodaysWeek()
    {
        CalendarViewModel& viewModel = make(at(2026, 3, 8, 12));
        viewModel.setSelectedDate(at(2026, 3, 25));
        answerLast();
        viewModel.update(Type::weekly);
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 22));

        // As the calendar does for today: the selection first, then back to today.
        viewModel.setSelectedDate(at(2026, 3, 8));
        viewModel.reset();
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 8));
        QCOMPARE(viewModel.currentDate(), at(2026, 3, 8));
        // The read for 25 March is answered a second time here. Its coroutine has already
        // finished, so the repeated signal finds no waiter.
        for (const auto& read : m_reader->reads)
            read->answer({});
        QCOMPARE(viewModel.selectedDate(), at(2026, 3, 8));
        QCOMPARE(firstDay(viewModel.monthModels().at(1)), QDate(2026, 3, 8));
    }

    // 1 September 2024 is a Sunday. With a Sunday start the 2nd shares its week, number 1; with a
    // Monday start the 1st closes week 1 on its own and the 2nd opens week 2.
    void weekNumberOfTheSecondOfSeptember_data()
    {
        QTest::addColumn<bool>("monday");
        QTest::addColumn<int>("expected");
        QTest::newRow("Sunday start") << false << 1;
        QTest::newRow("Monday start") << true << 2;
    }
    void weekNumberOfTheSecondOfSeptember()
    {
        QFETCH(bool, monday);
        QFETCH(int, expected);
        CalendarViewModel& viewModel = make(at(2024, 9, 2, 8));
        viewModel.setNeedsStartMonday(monday);
        QCOMPARE(viewModel.currentWeekNumber(), expected);
    }

    // The title of the week strip names the week of the month; the month grid's does not.
    void titleOfTheShownPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("first week") << "en" << at(2024, 5, 2, 9) << Type::weekly << "MAY 2024 1st";
        QTest::newRow("second week") << "en" << at(2024, 5, 8, 9) << Type::weekly << "MAY 2024 2nd";
        QTest::newRow("third week") << "en" << at(2024, 5, 15, 9) << Type::weekly << "MAY 2024 3rd";
        QTest::newRow("fourth week") << "en" << at(2024, 5, 22, 9) << Type::weekly << "MAY 2024 4th";
        QTest::newRow("fifth week") << "en" << at(2024, 5, 29, 9) << Type::weekly << "MAY 2024 5th";
        // August 2020 has six weeks whichever day begins them.
        QTest::newRow("sixth week") << "en" << at(2020, 8, 31, 9) << Type::weekly << "AUGUST 2020 6th";
        QTest::newRow("month") << "en" << at(2024, 5, 29, 9) << Type::monthly << "MAY 2024";
        QTest::newRow("Korean second week") << "ko" << at(2024, 5, 8, 9) << Type::weekly << "2024년 5월 2주";
        QTest::newRow("Korean sixth week") << "ko" << at(2020, 8, 31, 9) << Type::weekly << "2020년 8월 6주";
        QTest::newRow("Korean month") << "ko" << at(2024, 5, 8, 9) << Type::monthly << "2024년 5월";
    }
    void titleOfTheShownPage()
    {
        QFETCH(QString, language);
        QFETCH(QDateTime, date);
        QFETCH(Type, type);
        QFETCH(QString, title);
        PreferredLanguages::override(QStringList{language});
        CalendarViewModel& viewModel = make(date);
        QSignalSpy titleChanges(&viewModel, &CalendarViewModel::titleTextChanged);
        viewModel.update(type);
        // The weekly rows ask for the type the view model already has, and the title is still
        // announced for them.
        QVERIFY(!titleChanges.isEmpty());
        QCOMPARE(viewModel.titleText(), title);
        PreferredLanguages::override(std::nullopt);
    }

    // The two effects of a read are judged apart. The list comes from the newest request, so the
    // late answer of read 0 does not replace it. The selection belongs to the read that carried
    // it, so it changes when read 0 finishes, even though that list is discarded.
    void theNewestReadWinsAndAStaleSelectionStillApplies()
    {
        CalendarViewModel& viewModel = make(at(2024, 5, 15, 9));
        const QList<TodoModel> older{todoOn(at(2024, 5, 3), QStringLiteral("older"))};
        const QList<TodoModel> newer{todoOn(at(2024, 5, 4), QStringLiteral("newer"))};

        viewModel.setSelectedDate(at(2024, 5, 3));
        viewModel.loadCalendar();
        QCOMPARE(m_reader->reads.size(), 2);
        m_reader->reads.at(1)->answer(newer);
        QCOMPARE(todoValues(viewModel.currentMonthTodo()), todoValues(newer));
        QCOMPARE(viewModel.selectedDate(), at(2024, 5, 15, 9));

        m_reader->reads.at(0)->answer(older);
        QCOMPARE(todoValues(viewModel.currentMonthTodo()), todoValues(newer));
        QCOMPARE(viewModel.selectedDate(), at(2024, 5, 3));
    }

    // The opposite order for two selections: the newer one is answered first, and the older answer
    // that follows must not bring back 3 May.
    void aNewerSelectionIsNotUndoneByAnOlderRead()
    {
        CalendarViewModel& viewModel = make(at(2024, 5, 15, 9));
        viewModel.setSelectedDate(at(2024, 5, 3));
        // Back to the day shown before: still asked for, since a selection is pending.
        viewModel.setSelectedDate(at(2024, 5, 15, 9));
        QCOMPARE(m_reader->reads.size(), 2);
        m_reader->reads.at(1)->answer({});
        m_reader->reads.at(0)->answer({});
        QCOMPARE(viewModel.selectedDate(), at(2024, 5, 15, 9));
        for (const auto& read : m_reader->reads)
            checkReadAroundCurrentDate(read);
    }

    // With no selection pending, the shown day is already the wanted one, so there is neither a
    // read nor a signal.
    void theSameSelectionReadsNothing()
    {
        CalendarViewModel& viewModel = make(at(2024, 5, 15, 9));
        QSignalSpy selections(&viewModel, &CalendarViewModel::selectedDateChanged);
        viewModel.setSelectedDate(at(2024, 5, 15, 9));
        QVERIFY(m_reader->reads.isEmpty());
        QCOMPARE(selections.size(), 0);
    }

    // Fails a read that carries a selection and then a plain one. The list from the earlier good
    // read and the opening selection both survive.
    void aFailedReadKeepsListAndSelection()
    {
        CalendarViewModel& viewModel = make(at(2024, 5, 15, 9));
        const QList<TodoModel> shown{todoOn(at(2024, 5, 3), QStringLiteral("shown"))};
        viewModel.loadCalendar();
        answerLast(shown);

        viewModel.setSelectedDate(at(2024, 5, 20));
        m_reader->reads.last()->fail();
        viewModel.loadCalendar();
        m_reader->reads.last()->fail();
        QCOMPARE(todoValues(viewModel.currentMonthTodo()), todoValues(shown));
        QCOMPARE(viewModel.selectedDate(), at(2024, 5, 15, 9));

        // Nothing is left pending: the same day again reads nothing.
        const qsizetype reads = m_reader->reads.size();
        viewModel.setSelectedDate(at(2024, 5, 15, 9));
        QCOMPARE(m_reader->reads.size(), reads);
    }

    // A day's to-dos given by their completion ("oox": two open, one done); an undated
    // to-do and one of the day after are in the list too and count nowhere.
    void cellMarkOfADay_data()
    {
        QTest::addColumn<QString>("todos");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("past");
        QTest::addColumn<bool>("red");
        QTest::addColumn<CalendarViewModel::DayTint>("tint");
        QTest::addColumn<QString>("shows"); // the count, "check" or nothing
        using Tint = CalendarViewModel::DayTint;
        QTest::newRow("none") << "" << false << false << true << Tint::Day << "";
        QTest::newRow("none, selected") << "" << true << false << true << Tint::Selected << "";
        QTest::newRow("none, past, red") << "" << false << true << true << Tint::Day << "";
        QTest::newRow("two open") << "oox" << false << false << true << Tint::Day << "2";
        QTest::newRow("two open, past, red") << "oox" << false << true << true << Tint::NotComplete << "2";
        QTest::newRow("two open, past, red off") << "oox" << false << true << false << Tint::Day << "2";
        QTest::newRow("two open, selected, past, red") << "oox" << true << true << true << Tint::Selected << "2";
        QTest::newRow("all done") << "xx" << false << false << true << Tint::Complete << "check";
        QTest::newRow("all done, past, red") << "xx" << false << true << true << Tint::Complete << "check";
        QTest::newRow("all done, selected") << "xx" << true << false << true << Tint::Selected << "check";
    }
    void cellMarkOfADay()
    {
        QFETCH(QString, todos);
        QFETCH(bool, selected);
        QFETCH(bool, past);
        QFETCH(bool, red);
        QFETCH(CalendarViewModel::DayTint, tint);
        QFETCH(QString, shows);

        const QDateTime day = at(2024, 5, 10);
        // Whether the day is past depends on the clock alone: the next day makes it past, 08:00 on
        // the day itself does not.
        Clock::pin(past ? at(2024, 5, 11) : at(2024, 5, 10, 8));
        QList<TodoModel> list;
        for (const QChar mark : todos) {
            TodoModel todo = todoOn(day.addSecs(3600), QStringLiteral("of the day"));
            todo.completed = mark == QLatin1Char('x');
            list.append(todo);
        }
        TodoModel undated = todoOn(day, QStringLiteral("undated"));
        undated.date.reset();
        list.append(undated);
        list.append(todoOn(at(2024, 5, 11), QStringLiteral("next day")));

        const CalendarDaySummary summary = CalendarDaySummaries(list).of(day);
        // Noon of the day, while the cell stands for its first moment, so the match has to be by
        // day and not by instant.
        const QDateTime selectedDate = selected ? day.addSecs(12 * 3600) : at(2024, 5, 20);
        QCOMPARE(CalendarViewModel::dayTint(summary, day, selectedDate, red), tint);
        // A day without to-dos is sorted out first, so that it shows neither a check nor a zero.
        const QString shown = !summary.hasTodo() ? QString()
            : summary.isComplete()               ? QStringLiteral("check")
                                                 : QString::number(summary.todoCount);
        QCOMPARE(shown, shows);
    }

    // An hour before midnight the day is still today, so an open to-do with red switched on keeps
    // the plain tint.
    void todayWithOpenToDosIsNeverRed()
    {
        Clock::pin(at(2024, 5, 10, 23));
        const QList<TodoModel> list{todoOn(at(2024, 5, 10), QStringLiteral("open"))};
        const CalendarDaySummary summary = CalendarDaySummaries(list).of(at(2024, 5, 10));
        QCOMPARE(CalendarViewModel::dayTint(summary, at(2024, 5, 10), at(2024, 5, 1), true),
                 CalendarViewModel::DayTint::Day);
    }

    // The lookup at 20:00 finds a to-do dated at midnight, as summaries are kept per day. An empty
    // answer must clear the day again and not leave the old summary behind.
    void summariesFollowEveryRead()
    {
        CalendarViewModel& viewModel = make(at(2024, 5, 15, 9));
        QSignalSpy publications(&viewModel, &CalendarViewModel::currentMonthTodoChanged);
        viewModel.loadCalendar();
        answerLast({todoOn(at(2024, 5, 3), QStringLiteral("open"))});
        QCOMPARE(publications.size(), 1);
        QCOMPARE(viewModel.daySummaries().of(at(2024, 5, 3, 20)).todoCount, 1);
        viewModel.loadCalendar();
        answerLast({});
        QVERIFY(!viewModel.daySummaries().of(at(2024, 5, 3)).hasTodo());
    }

    // For 15 May the window ends at 1 July, excluded. 30 June is therefore the last day that
    // causes a read and 1 July the first that does not.
    void aStoreChangeInTheWindowReadsAgain_data()
    {
        QTest::addColumn<TodoStoreChange>("change");
        QTest::addColumn<int>("reads");
        TodoStoreChange inWindow;
        inWindow.today = true;
        inWindow.days = {QDate(2024, 6, 30)};
        // Copied from the change above so that the two rows differ in the day alone.
        TodoStoreChange outside = inWindow;
        outside.days = {QDate(2024, 7, 1)};
        TodoStoreChange everyDay;
        everyDay.today = everyDay.everyDay = true;
        TodoStoreChange someday;
        someday.someday = true;
        QTest::newRow("a day in the window") << inWindow << 1;
        QTest::newRow("a day after it") << outside << 0;
        QTest::newRow("every day") << everyDay << 1;
        QTest::newRow("the someday list") << someday << 0;
    }
    void aStoreChangeInTheWindowReadsAgain()
    {
        QFETCH(TodoStoreChange, change);
        QFETCH(int, reads);
        make(at(2024, 5, 15, 9));
        // The sender is shared by the whole process, so a view model left over from an earlier
        // test would hear this too. The read is asked for during the emit, without a turn of the
        // event loop.
        emit TodoStoreChanges::shared().changed(change);
        QCOMPARE(m_reader->reads.size(), reads);
        if (reads)
            checkReadAroundCurrentDate(m_reader->reads.last());
    }
};

// Creates an application object without a GUI, which the event processing in PendingRead relies
// on. The moc file is included below because classes with Q_OBJECT are defined in this source
// file.
QTEST_GUILESS_MAIN(CalendarViewModelTests)
#include "CalendarViewModelTests.moc"
