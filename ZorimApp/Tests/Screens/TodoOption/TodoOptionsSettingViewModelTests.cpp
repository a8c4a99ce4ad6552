/*
 * Drives the option sheet's view model over the test store and checks what comes out: its result
 * signals, the entries on the home bus, the stored to-dos and the pending alarms. sheet() opens a
 * view model and waits for its first reads; a test then calls it and polls, because store work
 * goes on after a call has returned. The controls, the notification center and the shared
 * providers are set up for each test and taken down once that work has had time to end.
 */
#include "PinnedTimeZone.h"
#include "StateTestSupport.h"
#include "HomeBusLog.h"
#include "TodoWriteTest.h"

#include "Common/Clock.h"
#include "Common/ContentLanguage.h"
#include "Common/Localized.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "State/NotificationDateFormatter.h"
#include "Screens/TodoOption/TodoOptionsSettingViewModel.h"
#include "ZorimUserDefaults.h"

#include "ImpactFeedbackGenerator.h"

#include <QSignalSpy>
#include <QTest>

using Type = TodoModel::TodoType;
using Result = TodoOptionsSettingViewModel::Result;
using Platform::ImpactFeedbackGenerator;

namespace {

// A wall-clock time in the pinned zone; nine o'clock is also the time a newly switched on alarm
// gets.
QDateTime may(int day, int hour = 9)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, 0));
}

// The results in the order they were sent, so comparing the list also catches an extra or a
// swapped one.
QList<Result> resultsOf(const QSignalSpy& spy)
{
    QList<Result> results;
    for (const QList<QVariant>& arguments : spy)
        results.append(arguments.at(0).value<Result>());
    return results;
}

} // namespace

// The members are declared in the order they are built: the bus log listens to the control, and
// the notification object holds on to the center.
class TodoOptionsSettingViewModelTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<ZorimControl> m_control;
    std::unique_ptr<HomeBusLog> m_bus;
    std::unique_ptr<CalendarControl> m_calendarControl;
    std::unique_ptr<Platform::UserNotificationCenter> m_center;
    std::unique_ptr<ZRNotification> m_notification;

    // Gives back an opened sheet. The controls are set before open(), and the spy exists before it
    // too, so the first publication is counted.
    std::unique_ptr<TodoOptionsSettingViewModel> sheet(const TodoModel& todo)
    {
        auto viewModel = std::make_unique<TodoOptionsSettingViewModel>(m_store->useCase());
        viewModel->setControl(m_control.get());
        viewModel->setCalendarControl(m_calendarControl.get());
        viewModel->setNotification(m_notification.get());
        // Opening publishes the given to-do, checks the series, then publishes it as stored.
        QSignalSpy published(viewModel.get(), &TodoOptionsSettingViewModel::todoModelChanged);
        viewModel->open(todo);
        // If the second publication does not come in time this just warns, and the view model is
        // returned all the same.
        if (!QTest::qWaitFor([&published] { return published.count() >= 2; }))
            qWarning("the sheet did not read its to-do");
        return viewModel;
    }

    // The pending alarm of the to-do: "none", or its subtitle at its moment.
    QString pendingAlarm(const TodoModel& todo) const
    {
        // A to-do's request is filed under its id as text, so at most this to-do's alarm is
        // described.
        const auto request = pendingWithId(*m_center, uuidText(todo.id));
        if (!request)
            return QStringLiteral("none");
        // Gives, for example, "A - AM 09:00 @ 2024-05-24T09:00:00 " followed by the title, so one
        // comparison covers text, moment and title.
        return request->content.subtitle + " @ " + triggerMoment(*request).toString(Qt::ISODate) + " "
            + request->content.title;
    }

    void storeMeanwhile(const TodoModel& todo, const TodoModel& values, TodoFields fields)
    {
        // Changes the stored to-do behind the sheet's back. The to-do must exist, since the result
        // of find() is dereferenced.
        QCoro::waitFor(m_store->useCase()->perform([todo, values, fields](TodoBatch& batch) {
            batch.update(*batch.find(todo.type, todo.id), values, fields);
        }));
    }

    QStringList pendingIds() const
    {
        QStringList ids;
        for (const auto& request : pendingOf(*m_center))
            ids.append(request.identifier);
        return ids;
    }

private slots:
    void initTestCase() { pinTimeZone("Europe/Berlin"); }

    // The base comes first, as its store feeds both providers. The clock stands at noon on 20 May
    // 2024, so alarms on the 24th and 25th are still ahead.
    void init()
    {
        TodoWriteTest::init();
        // The brief reads the store through the shared providers.
        TodayTodoProvider::shared().configure(m_store->store().newContext(), nullptr);
        SomedayTodoProvider::shared().configure(m_store->store().newContext(), nullptr);
        m_control = std::make_unique<ZorimControl>();
        m_bus = std::make_unique<HomeBusLog>(*m_control);
        m_calendarControl = std::make_unique<CalendarControl>();
        m_center = std::make_unique<Platform::UserNotificationCenter>();
        m_notification = std::make_unique<ZRNotification>(*m_center);
        Clock::pin(may(20, 12));
    }
    void cleanup()
    {
        // A sheet's store work outlives it: let the last steps end before the store goes.
        QTest::qWait(300);
        // Taken down in the reverse of the order in init(), so nothing outlives what it refers to.
        m_notification.reset();
        m_center.reset();
        m_calendarControl.reset();
        m_bus.reset();
        m_control.reset();
        // The providers are shared by the whole process, so they must let go of this store before
        // the base closes it.
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
        TodoWriteTest::cleanup();
    }

    void openingReadsTheTodoAsStored()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(2));
        // Renamed after the copy was taken; the new name can reach the sheet just by reading the
        // store.
        storeMeanwhile(copy, TodoModel{.todo = "A renamed"}, TodoField::text);
        const auto viewModel = sheet(copy);
        QTRY_COMPARE(viewModel->todoModel().todo, QStringLiteral("A renamed"));
    }

    void switchingTheAlarmStoresItAndReloads()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, QDateTime(QDate(2024, 6, 5), QTime(14, 30)));
        // The counter runs on across tests, so the check is for one more than before.
        const int haptics = ImpactFeedbackGenerator::impactCount(ImpactFeedbackGenerator::Style::medium);
        const auto viewModel = sheet(copy);
        // Attached after opening, so it holds nothing but what the switch causes.
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);

        viewModel->switchAlarm(true);

        // The result is sent once the write is done, so the checks below can read the sheet and
        // the store without waiting.
        QTRY_COMPARE(resultsOf(results), QList{Result::didUpdateAlarm});
        QCOMPARE(ImpactFeedbackGenerator::impactCount(ImpactFeedbackGenerator::Style::medium), haptics + 1);
        // The alarm is at 9:00 on the to-do's day, not at its own 14:30.
        QCOMPARE(viewModel->todoModel().alarmDate(), QDateTime(QDate(2024, 6, 5), QTime(9, 0)));
        QVERIFY(viewModel->todoModel().receiveNotification);
        QCOMPARE(viewModel->alarmDateText(),
                 NotificationDateFormatter::stringForDisplay(QDateTime(QDate(2024, 6, 5), QTime(9, 0))));
        QVERIFY(m_store->find("A").receiveNotification);
        // The calendar is told to reload exactly once, and nothing else goes over the bus.
        QCOMPARE(m_bus->take(), QStringList{"execute:reloadCalendar"});
        QVERIFY(!viewModel->isNotiPermissionAlert());
    }

    // The alarm row names morning and afternoon in the sheet's language, also on a system of
    // another language.
    void theAlarmTimeSpeaksTheSheetsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Korean morning") << "ko-KR" << QTime(9, 0) << QString::fromUtf8("2024.06.05. 오전 09:00");
        QTest::newRow("Korean afternoon") << "ko-KR" << QTime(15, 5) << QString::fromUtf8("2024.06.05. 오후 03:05");
        QTest::newRow("English afternoon") << "en-US" << QTime(15, 5) << "2024.06.05. PM 03:05";
    }
    void theAlarmTimeSpeaksTheSheetsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QTime, time);
        QFETCH(QString, expected);
        TodoModel todo = m_store->seed(Type::today, "A", 0, QDateTime(QDate(2024, 6, 5), QTime(8, 0)));
        todo.options = {TodoModel::Option::alarm(QDateTime(QDate(2024, 6, 5), time))};
        todo.receiveNotification = true;
        // Both fields are stored together, so the opened sheet finds an alarm that is switched on.
        storeMeanwhile(todo, todo, TodoFields(TodoField::options) | TodoField::receiveNotification);
        // The default locale is English while two rows ask for Korean. A text formatted with the
        // default locale would say AM or PM there and fail.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PreferredLanguages::override(QStringList{language});
        const auto viewModel = sheet(todo);
        QTRY_VERIFY(viewModel->todoModel().alarmDate().has_value());
        // The text is taken and both settings are put back before the comparison, because a
        // failing QCOMPARE returns from the function at once.
        const QString text = viewModel->alarmDateText();
        PreferredLanguages::override(std::nullopt);
        QLocale::setDefault(QLocale::system());
        QCOMPARE(text, expected);
    }

    // The alarm's store does not bring the old text back, nor the rename the old alarm.
    void renameThenAlarmAreBothKept()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(2, 14));
        const auto viewModel = sheet(copy);
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);

        // Two spaces are a text like any other: nothing is trimmed, and the to-do is found under
        // them afterwards.
        viewModel->updateText("  ");
        // Called without waiting for the rename, so the two writes queue up. Each must store just
        // its own field, and the results must arrive in the order of the calls.
        viewModel->switchAlarm(true);

        QTRY_COMPARE(resultsOf(results), (QList{Result::didUpdateTodo, Result::didUpdateAlarm}));
        const TodoModel stored = m_store->find("  ");
        QVERIFY(stored.receiveNotification);
        // The to-do is at 14:00 on the 2nd; its alarm goes to 9:00 that day.
        QCOMPARE(stored.alarmDate(), may(2, 9));
        QCOMPARE(viewModel->todoModel().todo, QStringLiteral("  "));
        QCOMPARE(viewModel->todoModel().alarmDate(), may(2, 9));
    }

    void storeErrorSendsNoResult()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(2));
        const auto viewModel = sheet(copy);
        QTRY_VERIFY(viewModel->todoModel().index == 0);
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);
        // Broken after the sheet has read its to-do, so the three calls below are what fails.
        m_store->breakReads();

        viewModel->updateText("B");
        viewModel->delayToTomorrow();
        viewModel->switchAlarm(true);

        QTest::qWait(200); // the failed writes give no result
        QCOMPARE(results.count(), 0);
        QCOMPARE(m_bus->take(), QStringList{});
        // The sheet takes over the typed text at once, so "B" stays in view although it was not
        // stored.
        QCOMPARE(viewModel->todoModel().todo, QStringLiteral("B"));
    }

    void checkCanDelayToTomorrow_data()
    {
        QTest::addColumn<int>("occurrenceDay");
        QTest::addColumn<bool>("isOfTheSeries");
        QTest::addColumn<bool>("hasNext");
        // The to-do stands on the 10th; the rule runs from the 9th to the 15th.
        QTest::newRow("the next day") << 11 << true << true;
        QTest::newRow("its own day") << 10 << true << false;
        QTest::newRow("two days on") << 12 << true << false;
        QTest::newRow("another series") << 11 << false << false;
    }
    void checkCanDelayToTomorrow()
    {
        QFETCH(int, occurrenceDay);
        QFETCH(bool, isOfTheSeries);
        QFETCH(bool, hasNext);
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(9, 0), may(15, 0));
        // The same type and range as the first rule, with another id: a series is told by its id,
        // not by its dates.
        const RepeatModel other(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(9, 0), may(15, 0));
        m_store->seed(Type::today, "A", 0, may(10), false, TodoOptionList::encode({TodoOption::repeat(rule)}));
        const TodoModel copy = m_store->find("A");
        m_store->seed(Type::today, "O", 1, may(occurrenceDay), false,
                      TodoOptionList::encode({TodoOption::repeat(isOfTheSeries ? rule : other)}));
        // No further wait is needed, since sheet() returns after the second publication and the
        // series check comes before that.
        const auto viewModel = sheet(copy);
        QCOMPARE(viewModel->hasNextRepeatTodo(), hasNext);
    }

    // The window starts the day after the rule's first day.
    void occurrenceOnTheStartDayNeverCounts()
    {
        // A stands on the 8th, so its tomorrow is the 9th, the rule's first day. The window begins
        // on the 10th, and the occurrence on the 9th is passed over.
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(9, 0), may(15, 0));
        const QByteArray options = TodoOptionList::encode({TodoOption::repeat(rule)});
        m_store->seed(Type::today, "A", 0, may(8), false, options);
        m_store->seed(Type::today, "O", 0, may(9), false, options);
        const auto viewModel = sheet(m_store->find("A"));
        QVERIFY(!viewModel->hasNextRepeatTodo());
    }

    void withoutARuleTheStoreIsNotRead()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(10));
        // From here on a read leaves a critical line in the log, which makes reads countable.
        m_store->breakReads();
        LogCapture log;
        // Built by hand: sheet() would wait for a publication that follows a successful read.
        auto viewModel = std::make_unique<TodoOptionsSettingViewModel>(m_store->useCase());
        QSignalSpy changed(viewModel.get(), &TodoOptionsSettingViewModel::todoModelChanged);
        viewModel->open(copy);
        viewModel->checkCanDelayToTomorrow();
        // The sheet's own reads: the badge, recounted after the seed's save, reads too.
        const auto errors = [&] {
            int count = 0;
            for (const auto& line : log.lines())
                count += line.type == QtCriticalMsg && line.category == QLatin1String("ZORIM_todolist");
            return count;
        };
        // The opening's read fails, however long a loaded machine takes; no read follows the check.
        QTRY_COMPARE(errors(), 1);
        // Leaves time for a second error to appear before the count is compared again.
        QTest::qWait(100);
        QVERIFY(!viewModel->hasNextRepeatTodo());
        QCOMPARE(errors(), 1);
    }

    void somedayTodoWithADdayAsksEachTimeAndStoresNothing()
    {
        // The D-day is what makes the sheet ask first instead of moving the to-do.
        const QByteArray options = TodoOptionList::encode({TodoOption::dday(may(30))});
        const TodoModel copy = m_store->seed(Type::someday, "S", 0, std::nullopt, false, options);
        m_calendarControl->changeSelectedDate(may(3, 0));
        const auto viewModel = sheet(copy);
        // Empties the log of what opening may have caused, so the two popups stand alone in it.
        m_bus->take();
        const int before = m_store->transactions();

        // The first question does not block the second: two calls give two popups, and neither
        // opens a transaction.
        viewModel->moveToTodayTodo();
        viewModel->moveToTodayTodo();

        QTRY_COMPARE(m_bus->entries.size(), 2);
        QCOMPARE(m_bus->take(), (QStringList{"present:todoOptionPopup", "present:todoOptionPopup"}));
        QCOMPARE(m_store->transactions(), before);
        QCOMPARE(m_store->savedContiguous(Type::someday), QStringList{"S"});
    }

    void somedayTodoMovesToTheSelectedDay()
    {
        const TodoModel copy = m_store->seed(Type::someday, "S", 0);
        m_store->seed(Type::today, "D", 0, may(3));
        const auto viewModel = sheet(copy);
        m_calendarControl->changeSelectedDate(may(3, 0));
        // The new selection may take a moment to settle, and the move must not start from the old
        // day.
        QTRY_COMPARE(m_calendarControl->currentSelectedDate(), may(3, 0));
        m_bus->take();
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);

        viewModel->moveToTodayTodo();

        QTRY_COMPARE(resultsOf(results), QList{Result::didSuccessChangeDate});
        // S was at index 0 of the someday list and keeps it, so it lands ahead of D.
        QCOMPARE(m_store->savedContiguous(Type::today, may(3)), (QStringList{"S", "D"}));
        // The order counts: the calendar reloads before the sheet is dismissed.
        QCOMPARE(m_bus->take(), (QStringList{"execute:reloadCalendar", "dismiss:todoSetting(S)"}));
    }

    void tomorrowRenewsTheBriefsOfBothDays()
    {
        // Without this setting no briefs are wanted. It lives outside the test's own objects, so
        // it is switched off again at the end.
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(true);
        m_store->seed(Type::today, "A", 0, may(2));
        const TodoModel copy = m_store->seed(Type::today, "B", 1, may(2));
        const auto viewModel = sheet(copy);
        m_bus->take();
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);

        viewModel->delayToTomorrow();

        // The move to the next day reports didSuccessDelay, where the move from the someday list
        // reports didSuccessChangeDate.
        QTRY_COMPARE(resultsOf(results), QList{Result::didSuccessDelay});
        QCOMPARE(m_store->savedContiguous(Type::today, may(3)), QStringList{"B"});
        const QString toast = "present:imageToast(imgZorimDelay|" + localized("toast_tomorrow") + ")";
        // Toast, reload and dismissal have to come in this order, once each.
        QCOMPARE(m_bus->take(), (QStringList{toast, "execute:reloadCalendar", "dismiss:todoSetting(B)"}));
        // The 2nd loses a to-do and the 3rd gains one, so both days need a new brief. They are
        // scheduled after the result is sent, hence the polling.
        QTRY_VERIFY(pendingIds().contains("Breif_2024.5.2") && pendingIds().contains("Breif_2024.5.3"));
        ZorimUserDefaults::Setting::needsBriefAlarm().setWrappedValue(false);
    }

    void aTodoGoneMeanwhileGivesNoResult()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(2));
        const auto viewModel = sheet(copy);
        // Deleted after the sheet has opened, so the sheet still holds a to-do the store no longer
        // has.
        QCoro::waitFor(m_store->useCase()->deleteTodo(copy));
        QSignalSpy results(viewModel.get(), &TodoOptionsSettingViewModel::result);

        viewModel->delayToTomorrow();
        viewModel->updateText("B");
        QTest::qWait(200); // no result comes

        QCOMPARE(results.count(), 0);
        // Neither call may bring the deleted to-do back by writing the sheet's copy.
        QCOMPARE(m_store->allToday().size(), 0);
    }

    void updateEventOfItsOwnTodoRereadsIt()
    {
        const TodoModel copy = m_store->seed(Type::today, "A", 0, may(2));
        const TodoModel other = m_store->seed(Type::today, "O", 1, may(2));
        const auto viewModel = sheet(copy);
        // A plain store write sends no update event, so the sheet goes on showing "A" for now.
        storeMeanwhile(copy, TodoModel{.todo = "A2"}, TodoField::text);
        QSignalSpy changed(viewModel.get(), &TodoOptionsSettingViewModel::todoModelChanged);

        m_control->execute(ZorimControl::Event::updateTodo(other));
        QTest::qWait(50); // another to-do's update is not read
        QCOMPARE(changed.count(), 0);
        // The event carries the old copy with the text "A", so "A2" can come just from reading the
        // store again.
        m_control->execute(ZorimControl::Event::updateTodo(copy));
        QTRY_COMPARE(viewModel->todoModel().todo, QStringLiteral("A2"));
    }

    // However the sheet closes, the alarm follows the to-do as stored once its writes are done.
    void closingSchedulesFromTheStore_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("isPending");
        QTest::newRow("switched on") << "on" << true;
        QTest::newRow("switched off") << "off" << false;
        QTest::newRow("deleted through the popup") << "delete" << false;
        QTest::newRow("moved to today") << "today" << true;
        QTest::newRow("dragged closed") << "drag" << true;
    }
    void closingSchedulesFromTheStore()
    {
        QFETCH(QString, closing);
        QFETCH(bool, isPending);
        // The "today" row starts in the someday list without a date; the others stand on 24 May.
        const bool isSomeday = closing == "today";
        // Just the "on" row starts with the alarm off, so that switching it on changes something.
        const bool wasOn = closing == "off" || closing == "delete" || closing == "today" || closing == "drag";
        // The stored alarm is on the 25th at 8:00, a day after the to-do, so the expected text
        // shows whether it was kept or replaced.
        const QByteArray options = TodoOptionList::encode({TodoOption::alarm(may(25, 8))});
        const TodoModel copy = isSomeday ? m_store->seed(Type::someday, "A", 0, std::nullopt, false, options)
                                         : m_store->seed(Type::today, "A", 0, may(24), false, options);
        if (wasOn)
            storeMeanwhile(copy, TodoModel{.receiveNotification = true}, TodoField::receiveNotification);
        // An alarm left pending from earlier.
        TodoModel pending = copy;
        // Scheduled under the same id with another text, so a request left untouched at closing
        // would show as "stale".
        pending.todo = "stale";
        m_notification->addTodoNotification(pending);
        m_calendarControl->changeSelectedDate(may(26, 0));
        const auto viewModel = sheet(copy);
        // The switch must be known to the sheet before it is used or closed.
        QTRY_COMPARE(viewModel->todoModel().receiveNotification, wasOn);

        // The switch and move calls are not waited for, so their writes may still be running when
        // the sheet closes. "drag" changes nothing and closes as it is.
        if (closing == "on")
            viewModel->switchAlarm(true);
        else if (closing == "off")
            viewModel->switchAlarm(false);
        else if (closing == "today")
            viewModel->moveToTodayTodo();
        else if (closing == "delete")
            QCoro::waitFor(m_store->useCase()->deleteTodo(copy));
        // Closed twice on purpose: the second call must not alter the outcome.
        viewModel->close();
        viewModel->close();

        const QString title = localized("notification_today_title");
        // Switching on replaces the alarm with 9:00 on the to-do's own day, the 24th. The moved
        // and the dragged sheet keep the stored 8:00 on the 25th, even though the move goes to the
        // 26th.
        const QString expected = !isPending ? QStringLiteral("none")
            : closing == "on"               ? "A - AM 09:00 @ 2024-05-24T09:00:00 " + title
                                            : "A - AM 08:00 @ 2024-05-25T08:00:00 " + title;
        QTRY_COMPARE(pendingAlarm(copy), expected);
    }
};

// The view model needs an event loop for its store work but no window, so the application is
// created without a GUI.
QTEST_GUILESS_MAIN(TodoOptionsSettingViewModelTests)
#include "TodoOptionsSettingViewModelTests.moc"
