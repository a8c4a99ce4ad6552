#include "LogCapture.h"
#include "PinnedTimeZone.h"
#include "TodoWriteTest.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Data/AppError.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "Screens/Timeline/TimelineUseCase.h"
#include "Screens/Timeline/TimelineViewModel.h"
#include "State/TodoRow.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Type = TodoModel::TodoType;

namespace {

QDateTime at(int year, int month, int day, int hour = 9, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The rows as "yyyy-MM-dd" for a header and the text for a to-do.
QStringList shown(const TimelineListModel& list)
{
    QStringList rows;
    for (const TimelineRow& row : list.rows())
        rows.append(row.isHeader() ? row.date.toString(Qt::ISODate) : row.todo->todo);
    return rows;
}

} // namespace

class TimelineViewModelTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<TimelineViewModel> m_viewModel;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    TodoModel seed(const QString& text, qint64 index, std::optional<QDateTime> date, bool completed = false)
    {
        return m_store->seed(Type::today, text, index, date, completed);
    }

    void load()
    {
        QSignalSpy loaded(m_viewModel.get(), &TimelineViewModel::loaded);
        m_viewModel->fetch();
        QTRY_COMPARE(loaded.count(), 1);
    }

    TimelineListModel& list() { return *m_viewModel->list(); }

    // The reason of the AppError the use case's operation threw; none when it did not fail.
    static QCoro::Task<std::optional<QString>> failureOf(std::shared_ptr<TimelineUseCase> useCase, QString operation,
                                                         TodoModel todo)
    {
        try {
            if (operation == "fetch") {
                QCoro::Task<TimelineDays> reading = useCase->fetch();
                co_await std::move(reading);
            } else if (operation == "fetchDays") {
                QCoro::Task<QList<TodoModel>> reading = useCase->fetchDays({todo.date->date()});
                co_await std::move(reading);
            } else {
                todo.completed = true;
                QCoro::Task<> writing = useCase->update(std::move(todo), TodoField::completed);
                co_await std::move(writing);
            }
        } catch (const AppError& error) {
            co_return error.reason();
        }
        co_return std::nullopt;
    }

    QString idOf(const QString& text) { return uuidText(m_store->find(text).id); }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    void init()
    {
        Clock::pin(at(2024, 5, 15, 12));
        TodoWriteTest::init();
        auto useCase = std::make_shared<TimelineUseCase>(m_store->todayProvider(), m_store->useCase());
        m_viewModel = std::make_unique<TimelineViewModel>(useCase);
        m_viewModel->updateDate(at(2024, 5, 3));
        m_tester = std::make_unique<QAbstractItemModelTester>(m_viewModel->list(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_tester.reset();
        m_viewModel.reset();
        TodoWriteTest::cleanup();
        pinTimeZone("Europe/Berlin");
    }

    void emptyStore()
    {
        load();
        QVERIFY(m_viewModel->isLoaded());
        QCOMPARE(list().count(), 0);
        QCOMPARE(m_viewModel->totalCount(), 0);
        QCOMPARE(m_viewModel->doneCount(), 0);
        QCOMPARE(m_viewModel->countText(), "0");
        QCOMPARE(m_viewModel->upcomingRow(), -1);
    }

    // Days ascending, each day's to-dos by index whatever the read interleaves; a to-do
    // without a date is nowhere; the month of `date` counted in that year only.
    void groupsAndCounts()
    {
        seed("May 3 second", 4, at(2024, 5, 3, 8));
        seed("May 1", 1, at(2024, 5, 1, 23, 30));
        seed("May 3 first", 0, at(2024, 5, 3, 20), true);
        seed("May 3 third", 7, at(2024, 5, 3, 6));
        seed("undated", 2, std::nullopt, true);
        seed("May last year", 3, at(2023, 5, 3), true);
        seed("June", 5, at(2024, 6, 1, 0, 0));
        load();
        QCOMPARE(shown(list()),
                 (QStringList{"2023-05-03", "May last year", "2024-05-01", "May 1", "2024-05-03", "May 3 first",
                              "May 3 second", "May 3 third", "2024-06-01", "June"}));
        QCOMPARE(m_viewModel->totalCount(), 4);
        QCOMPARE(m_viewModel->doneCount(), 1);
        QCOMPARE(m_viewModel->countText(), "1/4");
        QCOMPARE(m_viewModel->monthTitle(), "MAY 2024");
        QCOMPARE(list().data(list().index(2), TimelineListModel::TitleRole).toString(), "MAY 1, WED");
        // A day of another year says which.
        QCOMPARE(list().data(list().index(0), TimelineListModel::TitleRole).toString(), "MAY 3, 2023, WED");
        QCOMPARE(list().data(list().index(2), TimelineListModel::DayRole).toDateTime(), at(2024, 5, 1, 0));
    }

    // The read comes in no particular order: each day's to-dos as a sorted read gives them,
    // by index, then id compared byte by byte.
    void groupingOrdersAsASortedRead()
    {
        const auto todo = [](const QString& id, qint64 index, const QDateTime& date) {
            return TodoModel{.id = QUuid::fromString(id), .index = index, .todo = id, .date = date};
        };
        const QString later = QStringLiteral("00000002-0000-0000-0000-000000000000");
        const QString lastByte = QStringLiteral("00000001-0000-0000-0000-0000000000ff");
        const QString firstByte = QStringLiteral("00000001-0000-0000-0000-000000000001");
        const QString lowerIndex = QStringLiteral("ffffffff-0000-0000-0000-000000000000");
        const QString dayBefore = QStringLiteral("fffffffe-0000-0000-0000-000000000000");
        const QList<TodoModel> read{todo(later, 1, at(2024, 5, 3, 9)), todo(lastByte, 1, at(2024, 5, 3, 20)),
                                    todo(firstByte, 1, at(2024, 5, 3, 7)), todo(lowerIndex, 0, at(2024, 5, 3, 10)),
                                    todo(dayBefore, 5, at(2024, 5, 2, 23))};
        QStringList rows;
        for (const TimelineRow& row : TimelineDays::group(read).rows)
            rows.append(row.isHeader() ? row.date.toString(Qt::ISODate) : row.todo->todo);
        QCOMPARE(rows, (QStringList{"2024-05-02", dayBefore, "2024-05-03", lowerIndex, firstByte, lastByte, later}));
    }

    // Month and weekday names in the language of the texts, whatever the system's locale.
    void titlesFollowTheContentLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("monthTitle");
        QTest::addColumn<QString>("dayTitle");
        QTest::addColumn<QDateTime>("day");
        QTest::newRow("en") << "en"
                            << "MAY 2024"
                            << "MAY 1, WED" << at(2024, 5, 1);
        QTest::newRow("ko") << "ko"
                            << "2024년 5월"
                            << "5월 1일 수" << at(2024, 5, 1);
        QTest::newRow("en, next year") << "en"
                                       << "MAY 2024"
                                       << "FEB 3, 2025, MON" << at(2025, 2, 3);
        QTest::newRow("ko, next year") << "ko"
                                       << "2024년 5월"
                                       << "2025년 2월 3일 월" << at(2025, 2, 3);
    }
    void titlesFollowTheContentLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, monthTitle);
        QFETCH(QString, dayTitle);
        QFETCH(QDateTime, day);
        PreferredLanguages::override(QStringList{language});
        seed("the day", 0, day);
        load();
        QCOMPARE(m_viewModel->monthTitle(), monthTitle);
        QCOMPARE(list().data(list().index(0), TimelineListModel::TitleRole).toString(), dayTitle);
        PreferredLanguages::override(std::nullopt);
    }

    void upcoming_data()
    {
        QTest::addColumn<QList<QDateTime>>("dates");
        QTest::addColumn<int>("upcomingRow");
        QTest::newRow("today before now is upcoming") << QList{at(2024, 5, 15, 0, 0), at(2024, 5, 20)} << 0;
        QTest::newRow("yesterday's last second is not") << QList{at(2024, 5, 14, 23, 59, 59)} << -1;
        QTest::newRow("the earliest from today, whatever the index")
            << QList{at(2024, 6, 1), at(2024, 5, 16), at(2024, 5, 1)} << 2;
        QTest::newRow("all past") << QList{at(2024, 5, 1), at(2024, 4, 1)} << -1;
    }
    void upcoming()
    {
        QFETCH(QList<QDateTime>, dates);
        QFETCH(int, upcomingRow);
        for (qsizetype at = 0; at < dates.size(); ++at)
            seed(QString::number(at), at, dates.at(at));
        load();
        QCOMPARE(m_viewModel->upcomingRow(), upcomingRow);
    }

    // Equal dates: the lower index first, in the day and as the upcoming to-do.
    void equalDatesKeepIndexOrder()
    {
        seed("second", 1, at(2024, 5, 20));
        seed("first", 0, at(2024, 5, 20));
        load();
        QCOMPARE(shown(list()), (QStringList{"2024-05-20", "first", "second"}));
        QCOMPARE(m_viewModel->upcomingRow(), 0);
    }

    void monthChangeCountsTheLastLoad_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("title");
        QTest::newRow("January after December") << at(2025, 1, 10) << 1 << 2 << "JANUARY 2025";
        QTest::newRow("December") << at(2024, 12, 31, 23, 59) << 0 << 1 << "DECEMBER 2024";
        QTest::newRow("a month without to-dos") << at(2024, 8, 1) << 0 << 0 << "AUGUST 2024";
    }
    void monthChangeCountsTheLastLoad()
    {
        QFETCH(QDateTime, date);
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(QString, title);
        seed("December", 0, at(2024, 12, 31, 23, 0));
        seed("January", 1, at(2025, 1, 1, 0, 0), true);
        seed("January later", 2, at(2025, 1, 31));
        load();
        const QStringList days = shown(list());
        QSignalSpy changed(m_viewModel.get(), &TimelineViewModel::monthChanged);
        m_viewModel->updateDate(date);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_viewModel->date(), date);
        QCOMPARE(m_viewModel->doneCount(), done);
        QCOMPARE(m_viewModel->totalCount(), total);
        QCOMPARE(m_viewModel->monthTitle(), title);
        QCOMPARE(shown(list()), days);
    }

    // Month tracking compares year and month: from one March into the next the header follows.
    void trackMonthComparesTheYear_data()
    {
        QTest::addColumn<QString>("passed");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QDateTime>("date");
        QTest::newRow("next year's March") << "March 2025" << true << at(2025, 3, 2);
        QTest::newRow("this March's header") << "2024-03-30" << false << at(2024, 3, 1);
        QTest::newRow("the following April") << "April" << true << at(2025, 4, 1);
    }
    void trackMonthComparesTheYear()
    {
        QFETCH(QString, passed);
        QFETCH(bool, changes);
        QFETCH(QDateTime, date);
        seed("March 2024", 0, at(2024, 3, 30));
        seed("March 2025", 0, at(2025, 3, 2));
        seed("April", 0, at(2025, 4, 1));
        load();
        m_viewModel->updateDate(at(2024, 3, 1));
        const int row = int(shown(list()).indexOf(passed));
        QVERIFY(row >= 0);
        QSignalSpy changed(m_viewModel.get(), &TimelineViewModel::monthChanged);
        m_viewModel->trackMonth(row);
        QCOMPARE(changed.count(), changes ? 1 : 0);
        QCOMPARE(m_viewModel->date(), date);
        QCOMPARE(m_viewModel->totalCount(), 1);
    }

    // As the list scrolls, each row passing its top is tracked in turn, from `from` to `to` (up or
    // down): the header shows the month of the last row that passed, with its counts.
    void scrollingPastRowsMovesTheMonth_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("count");
        QTest::newRow("down from November into January")
            << at(2024, 11, 30) << "past 29 b"
            << "Jan 2" << QStringList{"NOVEMBER 2024", "DECEMBER 2024", "JANUARY 2025"} << "1/11";
        QTest::newRow("up from January into December")
            << at(2025, 1, 3) << "Jan 3"
            << "Dec 30" << QStringList{"JANUARY 2025", "DECEMBER 2024"} << "0/2";
        QTest::newRow("a day's header shows its month")
            << at(2024, 12, 30) << "Dec 30"
            << "2025-01-02" << QStringList{"DECEMBER 2024", "JANUARY 2025"} << "1/11";
        QTest::newRow("within one month nothing changes") << at(2025, 1, 3) << "Jan 3"
                                                          << "Jan 12" << QStringList{"JANUARY 2025"} << "1/11";
        QTest::newRow("down from one November into the next")
            << at(2023, 11, 15) << "November 2023"
            << "past 0 a" << QStringList{"NOVEMBER 2023", "NOVEMBER 2024"} << "15/60";
        QTest::newRow("up from one November into the one before")
            << at(2024, 11, 1) << "past 0 b"
            << "November 2023" << QStringList{"NOVEMBER 2024", "NOVEMBER 2023"} << "0/1";
    }
    void scrollingPastRowsMovesTheMonth()
    {
        QFETCH(QDateTime, start);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, titles);
        QFETCH(QString, count);
        // A November a year back; thirty days of November, every other day's first to-do done;
        // two days of December, eleven of January (the first done) and ten of February.
        seed("November 2023", 0, at(2023, 11, 15));
        for (int day = 1; day <= 30; ++day) {
            seed(QStringLiteral("past %1 a").arg(day - 1), 0, at(2024, 11, day), day % 2 == 1);
            seed(QStringLiteral("past %1 b").arg(day - 1), 1, at(2024, 11, day));
        }
        seed("Dec 20", 0, at(2024, 12, 20, 8));
        seed("Dec 30", 0, at(2024, 12, 30));
        for (int day = 2; day <= 12; ++day)
            seed(QStringLiteral("Jan %1").arg(day), 0, at(2025, 1, day), day == 2);
        for (int day = 1; day <= 10; ++day)
            seed(QStringLiteral("Feb %1").arg(day), 0, at(2025, 2, day));
        load();
        m_viewModel->updateDate(start);
        const QStringList rows = shown(list());
        const int first = int(rows.indexOf(from));
        const int last = int(rows.indexOf(to));
        QVERIFY(first >= 0 && last >= 0);
        QStringList seen{m_viewModel->monthTitle()};
        const QObject watching;
        connect(m_viewModel.get(), &TimelineViewModel::monthChanged, &watching,
                [&] { seen.append(m_viewModel->monthTitle()); });
        const int step = last >= first ? 1 : -1;
        for (int row = first; row != last + step; row += step)
            m_viewModel->trackMonth(row);
        QCOMPARE(seen, titles);
        QCOMPARE(m_viewModel->countText(), count);
    }

    void goToToday_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QList<int>>("scrolls");
        QTest::addColumn<int>("toasts");
        QTest::newRow("upcoming: scroll") << at(2024, 5, 20) << QList<int>{0} << 0;
        QTest::newRow("none upcoming: toast") << at(2024, 5, 1) << QList<int>{} << 1;
    }
    void goToToday()
    {
        QFETCH(QDateTime, date);
        QFETCH(QList<int>, scrolls);
        QFETCH(int, toasts);
        ZorimControl control;
        m_viewModel->setControl(&control);
        seed("one", 0, date);
        load();
        QSignalSpy button(m_viewModel.get(), &TimelineViewModel::showGoToTodayButton);
        QSignalSpy scroll(m_viewModel.get(), &TimelineViewModel::scrollToToday);
        QList<ZorimControl::PresentType::Kind> presented;
        connect(&control, &ZorimControl::present, this,
                [&presented](const ZorimControl::PresentType& type) { presented.append(type.kind()); });
        m_viewModel->goToToday();
        QCOMPARE(button.count(), 1);
        QCOMPARE(button.first().first().toBool(), false);
        QList<int> scrolled;
        for (const auto& arguments : scroll)
            scrolled.append(arguments.first().toInt());
        QCOMPARE(scrolled, scrolls);
        QCOMPARE(presented,
                 QList<ZorimControl::PresentType::Kind>(toasts, ZorimControl::PresentType::Kind::messageToast));
        m_viewModel->setControl(nullptr);
    }

    void failedReadChangesNothing()
    {
        seed("kept", 0, at(2024, 5, 20));
        load();
        LogCapture capture;
        m_store->breakReads();
        QSignalSpy loaded(m_viewModel.get(), &TimelineViewModel::loaded);
        m_viewModel->fetch();
        QTRY_COMPARE(capture.lines().size(), 1);
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(shown(list()), (QStringList{"2024-05-20", "kept"}));
        QCOMPARE(m_viewModel->totalCount(), 1);
    }

    // What the store throws reaches the page as the app's own failure, in the words the user
    // reads, from a read and from a write alike.
    void storeFailuresComeAsTheAppsOwn_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("words");
        QTest::newRow("every day") << "fetch"
                                   << "no such table";
        QTest::newRow("some days") << "fetchDays"
                                   << "no such table";
        QTest::newRow("a write") << "update"
                                 << "refused";
    }
    void storeFailuresComeAsTheAppsOwn()
    {
        QFETCH(QString, operation);
        QFETCH(QString, words);
        const TodoModel kept = seed("kept", 0, at(2024, 5, 20));
        if (operation == "update")
            m_store->refuseWritesOf(Type::today, "kept");
        else
            m_store->breakReads();
        const auto useCase = std::make_shared<TimelineUseCase>(m_store->todayProvider(), m_store->useCase());
        const std::optional<QString> reason = QCoro::waitFor(failureOf(useCase, operation, kept));
        QVERIFY(reason);
        QVERIFY2(reason->contains(words), qPrintable(*reason));
        if (operation == "update")
            QVERIFY(!m_store->find("kept").completed);
    }

    // Of two loads under way, only the one asked for last is applied.
    void overlappingLoadsNewestStands()
    {
        seed("old", 0, at(2024, 5, 20));
        QSignalSpy loaded(m_viewModel.get(), &TimelineViewModel::loaded);
        m_viewModel->fetch();
        seed("new", 1, at(2024, 5, 21));
        m_viewModel->fetch();
        QTRY_COMPARE(loaded.count(), 1);
        QCOMPARE(shown(list()), (QStringList{"2024-05-20", "old", "2024-05-21", "new"}));
        QTest::qWait(50); // nothing older arrives afterwards
        QCOMPARE(loaded.count(), 1);
    }

    // A completion or a rename writes only its field, on the to-do as stored then: an alarm
    // set elsewhere after the timeline loaded stays, and the rows follow the store.
    void writesKeepWhatWasStoredMeanwhile_data()
    {
        QTest::addColumn<bool>("completes");
        QTest::newRow("complete") << true;
        QTest::newRow("rename") << false;
    }
    void writesKeepWhatWasStoredMeanwhile()
    {
        QFETCH(bool, completes);
        seed("walk", 0, at(2024, 5, 20));
        load();
        const QString id = idOf("walk");
        TodoModel withAlarm = m_store->find("walk");
        const QDateTime alarm = at(2024, 5, 20, 7, 30);
        withAlarm.options = {TodoOption::alarm(alarm)};
        // Started before the timeline hears of it.
        QCoro::Task<> alarmWrite = m_store->useCase()->update(withAlarm, TodoField::options);
        if (completes)
            m_viewModel->completeTodo(id);
        else
            m_viewModel->updateTodo(id, "run");
        const QString text = completes ? "walk" : "run";
        QTRY_COMPARE(TodoWriteFixture::texts(m_store->allToday()), QStringList{text});
        QTRY_COMPARE(m_store->find(text).completed, completes);
        QCoro::waitFor(alarmWrite);
        const TodoModel stored = m_store->find(text);
        QCOMPARE(stored.alarmDate(), std::optional(alarm));
        QTRY_COMPARE(shown(list()), (QStringList{"2024-05-20", text}));
        QTRY_COMPARE(list().data(list().index(1), TodoRow::CompletedRole).toBool(), completes);
        QCOMPARE(m_viewModel->doneCount(), completes ? 1 : 0);
    }

    // Whatever a write changes (a field, a day, a list's existence), the rows and counts end as
    // a whole new load shows them, though only the days it touched are read again.
    void storeChangesShowAsAFullLoad_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("done");
        QTest::newRow("complete") << "complete" << QStringList{"2024-05-03", "a", "b", "2024-05-20", "c"} << 2;
        QTest::newRow("rename") << "rename" << QStringList{"2024-05-03", "a", "b", "2024-05-20", "walk"} << 1;
        QTest::newRow("to another day") << "move"
                                        << QStringList{"2024-05-03", "b", "2024-05-20", "c", "2024-05-21", "a"} << 1;
        QTest::newRow("the last of its day deleted") << "delete" << QStringList{"2024-05-03", "a", "b"} << 1;
        QTest::newRow("created on a new day")
            << "create" << QStringList{"2024-05-03", "a", "b", "2024-05-10", "new", "2024-05-20", "c"} << 1;
        QTest::newRow("undated one renamed")
            << "undated" << QStringList{"2024-05-03", "a", "b", "2024-05-20", "c"} << 1;
    }
    void storeChangesShowAsAFullLoad()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        QFETCH(int, done);
        seed("a", 0, at(2024, 5, 3));
        seed("b", 1, at(2024, 5, 3), true);
        seed("c", 0, at(2024, 5, 20));
        seed("nowhere", 2, std::nullopt);
        load();
        QSignalSpy loaded(m_viewModel.get(), &TimelineViewModel::loaded);
        const std::shared_ptr<TodoUseCase> useCase = m_store->useCase();
        const auto write = [&]() -> QCoro::Task<> {
            TodoModel c = m_store->find("c");
            if (operation == "complete") {
                c.completed = true;
                return useCase->update(c, TodoField::completed);
            }
            if (operation == "rename") {
                c.todo = "walk";
                return useCase->update(c, TodoField::text);
            }
            if (operation == "move") {
                TodoModel a = m_store->find("a");
                a.date = at(2024, 5, 21);
                return useCase->update(a, TodoField::date);
            }
            if (operation == "delete")
                return useCase->deleteTodo(c);
            if (operation == "create")
                return useCase->create(TodoModel{.id = QUuid::createUuid(),
                                                 .type = Type::today,
                                                 .index = 0,
                                                 .todo = "new",
                                                 .date = at(2024, 5, 10)});
            TodoModel undated = m_store->find("nowhere");
            undated.todo = "still nowhere";
            return useCase->update(undated, TodoField::text);
        };
        QCoro::Task<> writing = write();
        QCoro::waitFor(writing);
        if (operation != "undated")
            QTRY_VERIFY(loaded.count() > 0);
        QTRY_COMPARE(shown(list()), expected);
        QCOMPARE(m_viewModel->doneCount(), done);

        TimelineViewModel fresh(std::make_shared<TimelineUseCase>(m_store->todayProvider(), m_store->useCase()));
        fresh.updateDate(at(2024, 5, 3));
        QSignalSpy freshLoaded(&fresh, &TimelineViewModel::loaded);
        fresh.fetch();
        QTRY_COMPARE(freshLoaded.count(), 1);
        QCOMPARE(shown(list()), shown(*fresh.list()));
        QCOMPARE(m_viewModel->doneCount(), fresh.doneCount());
        QCOMPARE(m_viewModel->totalCount(), fresh.totalCount());
        QCOMPARE(m_viewModel->upcomingRow(), fresh.upcomingRow());
    }

    void completingTwiceReopens()
    {
        seed("done", 0, at(2024, 5, 20), true);
        load();
        m_viewModel->completeTodo(idOf("done"));
        QTRY_VERIFY(!m_store->find("done").completed);
        QTRY_COMPARE(m_viewModel->doneCount(), 0);
    }

    void unknownIdWritesNothing()
    {
        seed("here", 0, at(2024, 5, 20));
        load();
        const int before = m_store->transactions();
        m_viewModel->completeTodo(uuidText(QUuid::createUuid()));
        m_viewModel->updateTodo("not an id", "x");
        QTest::qWait(50); // nothing is written meanwhile
        QCOMPARE(m_store->transactions(), before);
    }

    void reloadCalendarReloadsUpdateTodoDoesNot()
    {
        ZorimControl control;
        m_viewModel->setControl(&control);
        load();
        QSignalSpy loaded(m_viewModel.get(), &TimelineViewModel::loaded);
        control.execute(ZorimControl::Event::updateTodo(TodoModel{}));
        control.execute(ZorimControl::Event::reloadCalendar());
        QTRY_COMPARE(loaded.count(), 1);
        QTest::qWait(50); // the update asks for no second load
        QCOMPARE(loaded.count(), 1);
        m_viewModel->setControl(nullptr);
    }

    // Where midnight is skipped, the day starts at 01:00 and its to-dos group under it.
    void skippedMidnightGroupsUnderItsFirstMoment()
    {
        pinTimeZone("America/Santiago");
        const QDateTime first = QDateTime(QDate(2024, 9, 8), QTime(1, 0));
        seed("early", 0, first);
        seed("late", 1, QDateTime(QDate(2024, 9, 8), QTime(23, 0)));
        seed("before", 2, QDateTime(QDate(2024, 9, 7), QTime(23, 59)));
        load();
        QCOMPARE(shown(list()), (QStringList{"2024-09-07", "before", "2024-09-08", "early", "late"}));
        const QDateTime key = list().rows().at(2).day;
        QCOMPARE(key, first);
        // The day before ends there, 24 hours after its midnight.
        QCOMPARE(key.toSecsSinceEpoch() - list().rows().at(0).day.toSecsSinceEpoch(), 24 * 3600);
    }
};

QTEST_GUILESS_MAIN(TimelineViewModelTests)
#include "TimelineViewModelTests.moc"
