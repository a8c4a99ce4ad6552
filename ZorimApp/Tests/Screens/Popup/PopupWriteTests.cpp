/*
 * Checks what the delete, repeat-delete, alarm and D-day popups write. A test seeds the store,
 * builds a view model over the store's use case, starts a write and waits in the event loop for
 * its outcome, then reads the store back. An open popup reports success by its own signal, and the
 * repeat-delete popup sends a reload over the control as well. If the view model is destroyed
 * while the write runs, the control's events alone tell the lists to refresh. A failed write shows
 * a toast and reports no success.
 */
#include "TodoWriteTest.h"

#include "Common/Clock.h"
#include "Common/Date.h"
#include "Common/Localized.h"
#include "Data/TodoOptionList.h"
#include "Data/UuidText.h"
#include "Screens/Popup/DatePickerAlarmPopupUseCase.h"
#include "Screens/Popup/DatePickerAlarmPopupViewModel.h"
#include "Screens/Popup/DdayPopupUseCase.h"
#include "Screens/Popup/DdayPopupViewModel.h"
#include "Screens/Popup/DeletePopupViewModel.h"
#include "Screens/Popup/RepeatDeletePopupViewModel.h"
#include "State/ZRNotification.h"

#include <QSignalSpy>
#include <QTest>
#include <future>

using Type = TodoModel::TodoType;
using Option = RepeatDeletePopupViewModel::RepeatDeleteOption;

namespace {

// Local time, so the same calls name different instants under each time zone of the run.
QDateTime may(int day, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
}

// Turns the callback into a blocking call. The lambda may capture the promise by reference because
// `get()` does not return before the value is set. For the same reason the callback must not
// depend on this thread's event loop, which stands still meanwhile.
QStringList pendingIds(Platform::UserNotificationCenter& center)
{
    std::promise<QStringList> promise;
    auto future = promise.get_future();
    center.getPendingNotificationRequests([&promise](const QList<Platform::NotificationRequest>& requests) {
        QStringList ids;
        for (const auto& request : requests)
            ids.append(request.identifier);
        promise.set_value(ids);
    });
    return future.get();
}

// Keeps order and duplicates, so a comparison also catches an option in the wrong place or one
// stored twice.
QList<TodoOption::Kind> kinds(const TodoModel& todo)
{
    QList<TodoOption::Kind> list;
    for (const TodoOption& option : todo.options)
        list.append(option.kind());
    return list;
}

} // namespace

// The popups' store writes on a store on disk, with the clock pinned to 20 May 2024, 12:00.
// Run under two time zones (see CMakeLists.txt).
class PopupWriteTests : public TodoWriteTest
{
    Q_OBJECT

    std::unique_ptr<ZorimControl> m_control;
    // Declared before the notification object, which is built on a reference to it.
    std::unique_ptr<Platform::UserNotificationCenter> m_center;
    std::unique_ptr<ZRNotification> m_notification;
    QList<ZorimControl::Event::Kind> m_events;

    // Seeds an uncompleted today to-do whose only option is the rule. Passing one rule to several
    // calls makes their to-dos members of one series.
    TodoModel seedRepeat(const QString& text, qint64 index, const QDateTime& date, const RepeatModel& rule)
    {
        return m_store->seed(Type::today, text, index, date, false, TodoOptionList::encode({TodoOption::repeat(rule)}));
    }

    // Works on a copy whose options are replaced by the alarm. Only the notification center learns
    // of it; the stored to-do keeps its own options.
    void schedule(const TodoModel& todo, const QDateTime& at)
    {
        TodoModel alarmed = todo;
        alarmed.options = {TodoOption::alarm(at)};
        m_notification->addTodoNotification(alarmed);
    }

    // The setup shared by the popups' view models. The caller owns the result, so a test can
    // destroy it in the middle of a write, as closing the popup does. The notification object is
    // not set here; tests that check pending requests add it themselves.
    template<typename ViewModel>
    std::unique_ptr<ViewModel> viewModel(const TodoModel& todo)
    {
        auto model = std::make_unique<ViewModel>(m_store->useCase());
        model->setTodoModel(todo);
        model->setControl(m_control.get());
        return model;
    }

private slots:
    void init()
    {
        // The base class prepares the store, so it goes first. Control, center and notification
        // are made anew for each test and each data row, which keeps events and requests from
        // carrying over.
        TodoWriteTest::init();
        m_control = std::make_unique<ZorimControl>();
        m_center = std::make_unique<Platform::UserNotificationCenter>();
        m_notification = std::make_unique<ZRNotification>(*m_center);
        m_events.clear();
        connect(m_control.get(), &ZorimControl::event, this,
                [this](const ZorimControl::Event& event) { m_events.append(event.kind()); });
        Clock::pin(may(20, 12));
    }
    void cleanup()
    {
        // Reverse order of `init()`: the notification object refers to the center, so it goes
        // first.
        m_notification.reset();
        m_center.reset();
        m_control.reset();
        TodoWriteTest::cleanup();
    }

    // Delete popup: the list it leaves closes up; other lists stay as they are.
    void deleteClosesUpItsList_data()
    {
        // `deleted` is a position in `indexes`, not a stored index. In the "gaps" row, 1 picks T1,
        // which is stored at index 2, and leaves T0, T2 and T3 from indexes 0, 5 and 9.
        QTest::addColumn<Type>("type");
        QTest::addColumn<QList<qint64>>("indexes");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first of four") << Type::today << QList<qint64>{0, 1, 2, 3} << 0
                                       << QStringList{"T1", "T2", "T3"};
        QTest::newRow("gaps") << Type::today << QList<qint64>{0, 2, 5, 9} << 1 << QStringList{"T0", "T2", "T3"};
        QTest::newRow("the only one") << Type::today << QList<qint64>{0} << 0 << QStringList{};
        QTest::newRow("someday") << Type::someday << QList<qint64>{0, 1, 2} << 1 << QStringList{"T0", "T2"};
    }
    void deleteClosesUpItsList()
    {
        QFETCH(Type, type);
        QFETCH(QList<qint64>, indexes);
        QFETCH(int, deleted);
        QFETCH(QStringList, expected);
        const std::optional<QDateTime> day = type == Type::today ? std::optional(may(3)) : std::nullopt;
        for (qsizetype i = 0; i < indexes.size(); ++i)
            m_store->seed(type, QString("T%1").arg(i), indexes.at(i), day);
        // Two bystanders, each alone in its list at an index above 0. If closing up touched their
        // lists, 4 and 3 would become 0.
        m_store->seed(Type::today, "Other day", 4, may(4));
        m_store->seed(type == Type::today ? Type::someday : Type::today, "Other list", 3, may(3));
        const TodoModel todo = m_store->find(QString("T%1").arg(deleted));
        schedule(todo, may(3, 8));

        auto model = viewModel<DeletePopupViewModel>(todo);
        model->setNotification(m_notification.get());
        // The spy is connected before the deletion starts, so the result cannot be missed.
        QSignalSpy results(model.get(), &DeletePopupViewModel::didSuccessDelete);
        model->deleteTodo();
        // The write ends asynchronously. This turns the event loop until the signal arrives, and
        // the store is read only after that.
        QTRY_COMPARE(results.count(), 1);

        QCOMPARE(m_store->savedContiguous(type, day), expected);
        QCOMPARE(m_store->find("Other day").index, 4);
        QCOMPARE(m_store->find("Other list").index, 3);
        QVERIFY(!pendingIds(*m_center).contains(uuidText(todo.id)));
        // An open popup answers by its own signal, so nothing may go out as an event.
        QVERIFY(m_events.isEmpty());
    }

    void failedDeleteReportsNothing()
    {
        const TodoModel todo = m_store->seed(Type::today, "A", 0, may(3));
        // Broken only after seeding, which needs the store intact.
        m_store->breakReads();
        auto model = viewModel<DeletePopupViewModel>(todo);
        QSignalSpy results(model.get(), &DeletePopupViewModel::didSuccessDelete);
        int toasts = 0;
        connect(m_control.get(), &ZorimControl::present, this, [&toasts] { ++toasts; });
        model->deleteTodo();
        // The failure's toast ends the write.
        QTRY_COMPARE(toasts, 1);
        // Means something only after the toast: before it, a count of 0 could just be a write
        // still running.
        QCOMPARE(results.count(), 0);
        QVERIFY(m_events.isEmpty());
    }

    // The popup stays open over the page where the user acted; a toast says why nothing changed.
    void aFailedWriteIsToldInWords()
    {
        const TodoModel todo = m_store->seed(Type::today, "A", 0, may(3));
        m_store->breakReads();
        QList<ZorimControl::PresentType> presented;
        connect(m_control.get(), &ZorimControl::present, this,
                [&](const ZorimControl::PresentType& type) { presented.append(type); });
        auto model = viewModel<DeletePopupViewModel>(todo);
        model->deleteTodo();
        QTRY_COMPARE(presented.size(), 1);
        QCOMPARE(presented.first().kind(), ZorimControl::PresentType::Kind::messageToast);
        // Takes the text in front of the first placeholder, as the rest depends on the error. A
        // text like "Failed: %@" is cut to "Failed: ". The check below rejects an empty text,
        // which any message would start with, and a bare key.
        const QString words = localized("todo_write_failed").section("%@", 0, 0);
        QVERIFY(!words.isEmpty() && !words.startsWith("todo_write_failed"));
        QVERIFY2(presented.first().message().startsWith(words), qPrintable(presented.first().message()));
    }

    // Closed by a tap beside it while the deletion ran: the lists still reload, once.
    void deleteEndingAfterThePopupIsGoneReloads()
    {
        m_store->seed(Type::today, "A", 0, may(3));
        auto model = viewModel<DeletePopupViewModel>(m_store->find("A"));
        model->deleteTodo();
        // Follows at once, without a turn of the event loop, so the outcome has to reach the
        // control without the view model.
        model.reset();
        QTRY_COMPARE(m_events, QList{ZorimControl::Event::Kind::reloadCalendar});
        QTest::qWait(50); // no second reload follows
        QCOMPARE(m_events.size(), 1);
        QCOMPARE(m_store->savedDay(may(3)), QStringList{});
    }

    // Repeat delete, only this one: its day closes up.
    void repeatDeleteOnlyThisClosesUpItsDay()
    {
        // One series with a member on 3 May, between A and B, and another on 4 May. Deleting the
        // first must move B up and leave R4 alone.
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(3, 0), may(9, 0));
        m_store->seed(Type::today, "A", 0, may(3));
        const TodoModel todo = seedRepeat("R", 1, may(3), rule);
        m_store->seed(Type::today, "B", 2, may(3));
        seedRepeat("R4", 0, may(4), rule);

        auto model = viewModel<RepeatDeletePopupViewModel>(todo);
        QSignalSpy results(model.get(), &RepeatDeletePopupViewModel::didSuccesDelete);
        model->deleteTodo(Option::deleteToday);
        QTRY_COMPARE(results.count(), 1);
        // Unlike the plain delete, this one sends a reload even while the popup is open, because
        // other days may show the series.
        QCOMPARE(m_events, QList{ZorimControl::Event::Kind::reloadCalendar});
        QCOMPARE(m_store->savedDay(may(3)), (QStringList{"A", "B"}));
        QCOMPARE(m_store->savedDay(may(4)), QStringList{"R4"});
    }

    // Repeat delete, all: every member of the series goes, whatever its date, the popup's own
    // included, in one transaction; each day closes up, and nothing else goes.
    void repeatDeleteAllDeletesTheWholeSeries_data()
    {
        QTest::addColumn<bool>("hasEndDate");
        QTest::newRow("rule of 3 to 9 May") << true;
        QTest::newRow("rule without end date") << false;
    }
    void repeatDeleteAllDeletesTheWholeSeries()
    {
        QFETCH(bool, hasEndDate);
        // The rule covers at most 3 to 9 May, but members are seeded from 2 to 22 May. R2 and R10
        // to R22 lie outside its dates, so a deletion that went by the rule's range would leave
        // them behind.
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(3, 0),
                               hasEndDate ? std::optional(may(9, 0)) : std::nullopt);
        // Same kind of repeat on the same days, told apart only by its id. Its members must all
        // stay.
        const RepeatModel otherRule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(2, 0), may(30, 0));
        QList<TodoModel> series;
        for (int day = 2; day <= 22; day += 2) {
            // On each of the eleven days the series member sits between two others, at indexes 0,
            // 1 and 2, so its removal leaves a gap to close.
            m_store->seed(Type::today, QString("P%1").arg(day), 0, may(day));
            series.append(seedRepeat(QString("R%1").arg(day), 1, may(day), rule));
            seedRepeat(QString("X%1").arg(day), 2, may(day), otherRule);
        }
        // Completed members go as well.
        series.append(
            m_store->seed(Type::today, "Done", 3, may(4), true, TodoOptionList::encode({TodoOption::repeat(rule)})));
        m_store->seed(Type::someday, "S", 0);
        // 25 May is after the pinned 20 May, so these alarms are still ahead when the series is
        // deleted.
        for (const TodoModel& member : series)
            schedule(member, may(25, 8));
        // Counted after the seeding, so that the difference below covers the deletion alone.
        const int before = m_store->transactions();

        auto model = viewModel<RepeatDeletePopupViewModel>(m_store->find("R6"));
        model->setNotification(m_notification.get());
        QSignalSpy results(model.get(), &RepeatDeletePopupViewModel::didSuccesDelete);
        model->deleteTodo(Option::deleteAll);
        QTRY_COMPARE(results.count(), 1);

        QCOMPARE(m_store->transactions() - before, 1);
        for (int day = 2; day <= 22; day += 2)
            QCOMPARE(m_store->savedDay(may(day)), (QStringList{QString("P%1").arg(day), QString("X%1").arg(day)}));
        QCOMPARE(m_store->savedSomeday(), QStringList{"S"});
        // The popup was opened on R6 only, yet the requests of all twelve members must be gone.
        QCOMPARE(pendingIds(*m_center), QStringList{});
        QCOMPARE(m_events, QList{ZorimControl::Event::Kind::reloadCalendar});
    }

    void repeatDeleteAfterThePopupIsGoneReloadsOnce()
    {
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(3, 0), may(4, 0));
        seedRepeat("R3", 0, may(3), rule);
        seedRepeat("R4", 0, may(4), rule);
        auto model = viewModel<RepeatDeletePopupViewModel>(m_store->find("R3"));
        model->deleteTodo(Option::deleteAll);
        // Destroyed before the event loop turns. The whole series must still go, with a single
        // reload for both days.
        model.reset();
        QTRY_COMPARE(m_events, QList{ZorimControl::Event::Kind::reloadCalendar});
        QTest::qWait(50); // no second reload follows
        QCOMPARE(m_events.size(), 1);
        QVERIFY(m_store->allToday().isEmpty());
    }

    void failedRepeatDeleteReportsNothing()
    {
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(3, 0), may(4, 0));
        seedRepeat("R3", 0, may(3), rule);
        // The to-do is read before the store is broken, because the view model needs a valid one
        // to start from.
        const TodoModel todo = m_store->find("R3");
        m_store->breakReads();
        auto model = viewModel<RepeatDeletePopupViewModel>(todo);
        QSignalSpy results(model.get(), &RepeatDeletePopupViewModel::didSuccesDelete);
        int toasts = 0;
        connect(m_control.get(), &ZorimControl::present, this, [&toasts] { ++toasts; });
        model->deleteTodo(Option::deleteAll);
        QTRY_COMPARE(toasts, 1);
        QCOMPARE(results.count(), 0);
        QVERIFY(m_events.isEmpty());
    }

    // Alarm: the pick, to the minute, replaces every alarm, whatever the switch.
    void alarmOptions_data()
    {
        QTest::addColumn<QList<TodoOption>>("options");
        QTest::addColumn<bool>("receiveNotification");
        QTest::addColumn<QList<TodoOption::Kind>>("expected");
        const RepeatModel rule(QUuid::createUuid(), RepeatModel::RepeatType::everyday(), may(1, 0), std::nullopt);
        using K = TodoOption::Kind;
        // The picked alarm goes to the end, behind the options that stay: [alarm, dday] becomes
        // [dday, alarm]. A to-do without options gains one, and an old alarm is replaced rather
        // than joined by a second.
        QTest::newRow("[repeat, alarm]") << QList{TodoOption::repeat(rule), TodoOption::alarm(may(1))} << true
                                         << QList{K::repeat, K::alarm};
        QTest::newRow("[alarm, dday]") << QList{TodoOption::alarm(may(1)), TodoOption::dday(may(9, 0))} << true
                                       << QList{K::dday, K::alarm};
        QTest::newRow("switch off") << QList{TodoOption::alarm(may(1))} << false << QList{K::alarm};
        QTest::newRow("none") << QList<TodoOption>{} << false << QList{K::alarm};
    }
    void alarmOptions()
    {
        QFETCH(QList<TodoOption>, options);
        QFETCH(bool, receiveNotification);
        QFETCH(QList<TodoOption::Kind>, expected);
        TodoModel todo{.id = QUuid::createUuid(), .type = Type::today, .todo = "A", .options = options};
        todo.receiveNotification = receiveNotification;
        // Called directly, without store or view model, since the rule depends on the to-do and
        // the pick alone.
        const TodoModel updated = DatePickerAlarmPopupUseCase::updatedTodoModel(todo, may(7, 10, 37));
        QCOMPARE(kinds(updated), expected);
        QCOMPARE(updated.alarmDate(), may(7, 10, 37));
        // Picking an alarm does not turn a switched-off notification back on.
        QCOMPARE(updated.receiveNotification, receiveNotification);
    }

    void alarmDropsSeconds()
    {
        const QDateTime picked(QDate(2024, 5, 7), QTime(10, 37, 45, 500));
        // Cut, not rounded: 10:37:45.5 gives 10:37, where rounding would give 10:38.
        QCOMPARE(DatePickerAlarmPopupUseCase::alarmDate(picked), may(7, 10, 37));
    }

    // Stored through the list the to-do is in.
    void alarmStoredInItsList_data()
    {
        QTest::addColumn<Type>("type");
        QTest::newRow("today") << Type::today;
        QTest::newRow("someday") << Type::someday;
    }
    void alarmStoredInItsList()
    {
        QFETCH(Type, type);
        const std::optional<QDateTime> day = type == Type::today ? std::optional(may(3)) : std::nullopt;
        m_store->seed(type, "A", 0, day);
        // Placed second, so the last check can show that storing an alarm leaves the order of A
        // and B as it was.
        const TodoModel todo = m_store->seed(type, "B", 1, day);
        auto model = viewModel<DatePickerAlarmPopupViewModel>(todo);
        // For a to-do without an alarm the picker starts at the current time, here the pinned noon
        // of 20 May.
        QCOMPARE(model->startDate(), Clock::now());
        QSignalSpy results(model.get(), &DatePickerAlarmPopupViewModel::didSuccess);
        // The 45 seconds must be gone from the stored alarm, which shows that the cut also applies
        // on the way through the view model.
        model->update(QDateTime(QDate(2024, 5, 7), QTime(10, 37, 45)));
        QTRY_COMPARE(results.count(), 1);
        QCOMPARE(m_store->find("B").alarmDate(), may(7, 10, 37));
        QCOMPARE(m_store->savedContiguous(type, day), (QStringList{"A", "B"}));
        QVERIFY(m_events.isEmpty());
    }

    void alarmAfterThePopupIsGoneUpdatesTheTodo()
    {
        const TodoModel todo = m_store->seed(Type::today, "A", 0, may(3));
        auto model = viewModel<DatePickerAlarmPopupViewModel>(todo);
        model->update(may(7, 10, 35));
        model.reset();
        // With the popup gone, a single to-do update is expected and no calendar reload. The
        // comparison is with the whole list, so an extra event would not match.
        QTRY_COMPARE(m_events, QList{ZorimControl::Event::Kind::updateTodo});
        QCOMPARE(m_store->find("A").alarmDate(), may(7, 10, 35));
    }

    // D-day: exactly one, last, at the start of the picked day; unset keeps the other options.
    void ddayOptions_data()
    {
        QTest::addColumn<QList<TodoOption>>("options");
        QTest::addColumn<QList<TodoOption::Kind>>("updated");
        QTest::addColumn<QList<TodoOption::Kind>>("removed");
        using K = TodoOption::Kind;
        QTest::newRow("none") << QList<TodoOption>{} << QList{K::dday} << QList<K>{};
        QTest::newRow("[alarm, dday]") << QList{TodoOption::alarm(may(1)), TodoOption::dday(may(9, 0))}
                                       << QList{K::alarm, K::dday} << QList{K::alarm};
        // Two D-days at once: an update must leave one, behind the alarm, and unsetting must
        // remove both.
        QTest::newRow("[dday, alarm, dday]")
            << QList{TodoOption::dday(may(2, 0)), TodoOption::alarm(may(1)), TodoOption::dday(may(9, 0))}
            << QList{K::alarm, K::dday} << QList{K::alarm};
    }
    void ddayOptions()
    {
        QFETCH(QList<TodoOption>, options);
        QFETCH(QList<TodoOption::Kind>, updated);
        QFETCH(QList<TodoOption::Kind>, removed);
        const TodoModel todo{.id = QUuid::createUuid(), .type = Type::someday, .todo = "A", .options = options};
        const TodoModel withDday = DdayPopupUseCase::updatedTodoModel(todo, may(28, 18, 45));
        QCOMPARE(kinds(withDday), updated);
        // 28 May 18:45 becomes the start of 28 May, so the time of the pick has no effect.
        QCOMPARE(withDday.ddayDate(), Date::startOfDay(may(28)));
        QCOMPARE(kinds(DdayPopupUseCase::removedDday(todo)), removed);
        // Also holds for the row without options, where neither side has an alarm.
        QCOMPARE(DdayPopupUseCase::removedDday(todo).alarmDate(), todo.alarmDate());
    }

    void ddayStoredAndUnset()
    {
        m_store->seed(Type::someday, "S", 0, std::nullopt, false,
                      TodoOptionList::encode({TodoOption::alarm(may(1)), TodoOption::dday(may(9, 0))}));
        auto model = viewModel<DdayPopupViewModel>(m_store->find("S"));
        QVERIFY(model->hasDdayDate());
        QCOMPARE(model->targetDate(), may(9, 0));
        QSignalSpy updates(model.get(), &DdayPopupViewModel::didUpdateDday);
        QSignalSpy deletes(model.get(), &DdayPopupViewModel::didDeleteDday);
        model->update(may(28, 18, 45));
        // Waits for the first write to end before the second starts on the same view model, so the
        // two cannot overlap.
        QTRY_COMPARE(updates.count(), 1);
        QCOMPARE(m_store->find("S").ddayDate(), may(28, 0));
        model->deleteDday();
        QTRY_COMPARE(deletes.count(), 1);
        const TodoModel stored = m_store->find("S");
        QVERIFY(!stored.ddayDate());
        // Unsetting the D-day must leave the alarm seeded beside it as it was.
        QCOMPARE(stored.alarmDate(), may(1));
        QVERIFY(m_events.isEmpty());
    }

    void ddayAfterThePopupIsGoneReloadsAndUpdates()
    {
        m_store->seed(Type::someday, "S", 0);
        auto model = viewModel<DdayPopupViewModel>(m_store->find("S"));
        model->update(may(28));
        model.reset();
        // The order counts: first the reload, then the update of the to-do. The alarm popup, in
        // the same situation, sends the update alone.
        QTRY_COMPARE(m_events,
                     (QList{ZorimControl::Event::Kind::reloadCalendar, ZorimControl::Event::Kind::updateTodo}));
        QCOMPARE(m_store->find("S").ddayDate(), may(28, 0));
    }
};

QTEST_MAIN(PopupWriteTests)
#include "PopupWriteTests.moc"
