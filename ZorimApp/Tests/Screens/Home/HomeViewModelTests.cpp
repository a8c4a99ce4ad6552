/*
 * Checks which requests the home view model sends over the ZorimControl bus, in what order, and
 * which of them wait for a delay. Around each test init() builds a fresh store, control,
 * HomeViewState and view model, and cleanup() takes them down again. A HomeBusLog turns the
 * traffic into strings such as "present:deletePopup(Buy milk)", and tests empty it with take()
 * before the step they want to judge. Time is driven by hand through ManualDelay, so the 300 ms
 * waits are checked without passing. The today and someday providers are shared by the whole
 * process and have to be detached after every test.
 */
#include "HomeBusLog.h"
#include "RecordingCoreData.h"
#include "Screens/Home/HomeViewModel.h"

#include "Common/Localized.h"
#include "Data/RepeatModel.h"
#include "Data/SomedayTodoProvider.h"
#include "Data/TodayTodoProvider.h"
#include "ManagedObjectContext.h"
#include "TemporaryHome.h"
#include "WatchSession.h"
#include "ZorimUserDefaults.h"
#include "Data/ZorimWatchConnection.h"
#include "DesktopAssociations.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using PresentType = ZorimControl::PresentType;

namespace {

// The default date falls on the 5th, the day that the date-select row expects in its toast.
// Passing std::nullopt gives an undated to-do. Each call makes a new id, so two to-dos with the
// same text are still different ones.
TodoModel todoNamed(const QString& text, std::optional<QDateTime> date = QDateTime(QDate(2024, 5, 5), QTime(9, 0)))
{
    TodoModel todo;
    todo.id = QUuid::createUuid();
    todo.todo = text;
    todo.date = date;
    return todo;
}

TodoModel repeating(RepeatModel::RepeatType type)
{
    TodoModel todo = todoNamed("Water plants");
    // The rule is built with the to-do's own id, so the option belongs to the to-do that carries
    // it.
    todo.options << TodoModel::Option::repeat(RepeatModel(todo.id, type));
    return todo;
}

// One to-do with one id for the whole run. Having static storage, it can be used in the row
// lambdas without a capture, which matters because those run long after the table function has
// returned.
const TodoModel milk = todoNamed("Buy milk");
const QDateTime repeatStart(QDate(2024, 5, 1), QTime(0, 0));
// Differs from repeatStart, so the row for a picked end can tell that the end, not the start, is
// sent on.
const QDateTime pickedEnd(QDate(2024, 6, 30), QTime(0, 0));

// A delay that ends when the test says so; it records what was asked.
class ManualDelay : public QObject
{
    Q_OBJECT

public:
    // The function notes the duration and returns a task that stays suspended until elapsed() is
    // emitted. It holds a plain pointer to this object, so the ManualDelay has to outlive whatever
    // may still call the function; cleanup() therefore resets the view model first.
    HomeViewModel::Delay delay()
    {
        return [this](std::chrono::milliseconds duration) {
            requested << duration;
            return wait(this);
        };
    }
    // Ends the waits that are pending at this moment. A wait begun afterwards misses the signal
    // and needs another call.
    void elapse() { emit elapsed(); }

    // In the order asked for. An empty list proves that a callback sent everything without
    // waiting.
    QList<std::chrono::milliseconds> requested;

signals:
    void elapsed();

private:
    // The object is a parameter, so the pointer is copied into the coroutine frame and the wait
    // does not depend on the lambda in delay() living until the signal comes.
    static QCoro::Task<> wait(ManualDelay* self) { co_await qCoro(self, &ManualDelay::elapsed); }
};

bool hasChanges(const std::shared_ptr<Platform::ManagedObjectContext>& context)
{
    bool changed = false;
    // The context is asked from within its own block, and the call returns only after the block
    // has run, so the local is set before it is read.
    context->performAndWait([&] { changed = context->hasChanges(); });
    return changed;
}

// Runs a store task to its end; a thrown error fails the test instead of hanging it.
template<typename Work>
bool finish(Work work)
{
    // The work comes in as a parameter, not as a capture, so it lives in the coroutine frame until
    // the task it returned has ended.
    auto guarded = [](Work work) -> QCoro::Task<bool> {
        try {
            co_await work();
            co_return true;
        } catch (const std::exception& error) {
            // The caller sees only false, so the reason has to be written out here.
            qWarning() << error.what();
            co_return false;
        }
    };
    // Spins an event loop until the task is done. Queued requests may be delivered meanwhile, so
    // callers empty the log afterwards.
    return QCoro::waitFor(guarded(std::move(work)));
}

using Callback = std::function<void(HomeViewModel&)>;

// Takes the URLs the desktop services are asked to open.
class UrlReceiver : public QObject
{
    Q_OBJECT

public:
    explicit UrlReceiver(std::function<void(const QUrl&)> received)
        : m_received(std::move(received))
    {
    }
    // QDesktopServices finds the handler by the method name passed to setUrlHandler, so this has
    // to stay invokable, keep its name and take a single QUrl.
    Q_INVOKABLE void open(const QUrl& url) { m_received(url); }

private:
    std::function<void(const QUrl&)> m_received;
};

} // namespace

// Lets a std::function be a column of the data tables. The macro has to stand at global scope,
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Callback)

class HomeViewModelTests : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row. The store is loaded only once the
    // temporary home exists, and the log comes last, so nothing from the set-up ends up in it.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_coreData = std::make_unique<RecordingCoreData>();
        m_coreData->load({});
        m_control = std::make_unique<ZorimControl>();
        m_homeState = std::make_unique<HomeViewState>(m_control.get());
        m_delay = std::make_unique<ManualDelay>();
        m_viewModel = std::make_unique<HomeViewModel>();
        m_viewModel->setHomeState(m_homeState.get());
        m_viewModel->setCoreData(m_coreData.get());
        m_viewModel->setDelay(m_delay->delay());
        m_log = std::make_unique<HomeBusLog>(*m_control);
    }

    // Goes exactly backwards through init(), so the log, the view model and the state are gone
    // before the control they were given.
    void cleanup()
    {
        m_log.reset();
        m_viewModel.reset();
        m_delay.reset();
        m_homeState.reset();
        m_control.reset();
        // The providers outlive the test. Detaching them before the store goes keeps the next test
        // from working on contexts of this one.
        TodayTodoProvider::shared().configure(nullptr, nullptr);
        SomedayTodoProvider::shared().configure(nullptr, nullptr);
        m_coreData.reset();
        m_home.reset();
    }

    // Each row names the requests that fill the slots beforehand, the callback to run and the
    // complete log expected from it. Order counts, and one request too many fails the row as
    // surely as one missing.
    void callbacksSendTheirRequestsInOrder_data()
    {
        QTest::addColumn<QList<PresentType>>("slotsBefore");
        QTest::addColumn<Callback>("callback");
        QTest::addColumn<QStringList>("expected");

        const QString deleted = localized("toast_delete");
        const QList<PresentType> none;

        QTest::newRow("option sheet, alarm-time row")
            << none << Callback([](auto& vm) { vm.todoOptionAlarmDate(milk); })
            << QStringList{"present:datePickerAlarmPopup(Buy milk)"};
        QTest::newRow("option sheet, delete without repeat")
            << none << Callback([](auto& vm) { vm.todoOptionDelete(milk); })
            << QStringList{"present:deletePopup(Buy milk)"};
        // A rule of type none counts as no repeat and gets the plain delete popup. The everyday
        // and custom rules below get the popup for a series.
        QTest::newRow("option sheet, delete with a rule of type none")
            << none << Callback([](auto& vm) { vm.todoOptionDelete(repeating(RepeatModel::RepeatType::none())); })
            << QStringList{"present:deletePopup(Water plants)"};
        QTest::newRow("option sheet, delete of an everyday series")
            << none << Callback([](auto& vm) { vm.todoOptionDelete(repeating(RepeatModel::RepeatType::everyday())); })
            << QStringList{"present:repeatDeletePopup(Water plants)"};
        QTest::newRow("option sheet, delete of a custom series") << none << Callback([](auto& vm) {
            vm.todoOptionDelete(repeating(RepeatModel::RepeatType::custom({WeekDay::monday})));
        }) << QStringList{"present:repeatDeletePopup(Water plants)"};
        QTest::newRow("option sheet, D-day row") << none << Callback([](auto& vm) { vm.todoOptionDday(milk); })
                                                 << QStringList{"present:ddayPopup(Buy milk)"};
        // The toast takes the day of the month: milk is dated 5 May 2024, so its text is filled
        // with "5".
        QTest::newRow("date select, confirmed on the 5th")
            << none << Callback([](auto& vm) { vm.dateSelectConfirm(milk); })
            << QStringList{"execute:reloadCalendar",
                           "present:imageToast(imgZorimChange|" + localizedFormat(localized("toast_change_date"), {"5"})
                               + ")",
                           "dismiss:dateSelect(Buy milk)"};
        // Without a date the day falls back to "0"; the requests and their order stay the same.
        QTest::newRow("date select, confirmed without a date")
            << none << Callback([](auto& vm) { vm.dateSelectConfirm(todoNamed("Undated", std::nullopt)); })
            << QStringList{"execute:reloadCalendar",
                           "present:imageToast(imgZorimChange|" + localizedFormat(localized("toast_change_date"), {"0"})
                               + ")",
                           "dismiss:dateSelect(Undated)"};

        QTest::newRow("A delete cancelled") << none << Callback([](auto& vm) { vm.deletePopupCancel(milk); })
                                            << QStringList{"dismiss:deletePopup(Buy milk)"};
        // The sheet holds another to-do than the deleted one on purpose: the last dismiss has to
        // name what the sheet shows, "Sheet copy", and not "Buy milk".
        QTest::newRow("B deleted from the option sheet")
            << QList<PresentType>{PresentType::todoSetting(todoNamed("Sheet copy")), PresentType::deletePopup(milk)}
            << Callback([](auto& vm) { vm.deletePopupDelete(milk); })
            << QStringList{"execute:reloadCalendar", "present:messageToast(" + deleted + ")",
                           "dismiss:deletePopup(Buy milk)", "dismiss:todoSetting(Sheet copy)"};
        // With no option sheet open there is no sheet to close, so the list ends with the popup's
        // dismiss.
        QTest::newRow("B deleted after a swipe")
            << QList<PresentType>{PresentType::deletePopup(milk)}
            << Callback([](auto& vm) { vm.deletePopupDelete(milk); })
            << QStringList{"execute:reloadCalendar", "present:messageToast(" + deleted + ")",
                           "dismiss:deletePopup(Buy milk)"};
        // Another kind of bottom sheet stays open: only the option sheet is closed together with
        // the popup.
        QTest::newRow("B deleted after a swipe, date select open")
            << QList<PresentType>{PresentType::dateSelect(milk)}
            << Callback([](auto& vm) { vm.deletePopupDelete(milk); })
            << QStringList{"execute:reloadCalendar", "present:messageToast(" + deleted + ")",
                           "dismiss:deletePopup(Buy milk)"};
        QTest::newRow("C alarm cancelled") << none << Callback([](auto& vm) { vm.alarmPopupCancel(milk); })
                                           << QStringList{"dismiss:datePickerAlarmPopup(Buy milk)"};
        // The popup is dismissed only while the alarm popup is the one in the slot; the two rows
        // below cover the slot when it has changed.
        QTest::newRow("D alarm saved, popup still shown")
            << QList<PresentType>{PresentType::datePickerAlarmPopup(milk)}
            << Callback([](auto& vm) { vm.alarmPopupComplete(milk); })
            << QStringList{"execute:updateTodo(Buy milk)", "dismiss:datePickerAlarmPopup(Buy milk)"};
        // The D-day popup has replaced the alarm popup. Since a dismiss empties the popup slot
        // whatever it holds, sending one here would close the wrong popup.
        QTest::newRow("D alarm saved, another popup shown by then")
            << QList<PresentType>{PresentType::datePickerAlarmPopup(milk), PresentType::ddayPopup(milk)}
            << Callback([](auto& vm) { vm.alarmPopupComplete(milk); }) << QStringList{"execute:updateTodo(Buy milk)"};
        QTest::newRow("D alarm saved, popup slot emptied")
            << none << Callback([](auto& vm) { vm.alarmPopupComplete(milk); })
            << QStringList{"execute:updateTodo(Buy milk)"};
        QTest::newRow("E repeat end cancelled")
            << none << Callback([](auto& vm) { vm.repeatEndDatePopupCancel(milk, repeatStart); })
            << QStringList{"dismiss:datePickerRepeatPopup(Buy milk)"};
        // Here the popup is closed before the result goes out, unlike the alarm and D-day rows,
        // where the update comes first. The event carries the picked 30 June, not the start on 1
        // May.
        QTest::newRow("F repeat end picked")
            << none << Callback([](auto& vm) { vm.repeatEndDatePopupComplete(milk, repeatStart, pickedEnd); })
            << QStringList{"dismiss:datePickerRepeatPopup(Buy milk)",
                           "execute:repeatEndDate(" + pickedEnd.toString(Qt::ISODate) + ")"};
        QTest::newRow("G D-day cancelled") << none << Callback([](auto& vm) { vm.ddayPopupCancel(milk); })
                                           << QStringList{"dismiss:ddayPopup(Buy milk)"};
        QTest::newRow("H D-day saved or removed")
            << none << Callback([](auto& vm) { vm.ddayPopupDone(milk); })
            << QStringList{"execute:reloadCalendar", "execute:updateTodo(Buy milk)", "dismiss:ddayPopup(Buy milk)"};
        QTest::newRow("I list change cancelled") << none << Callback([](auto& vm) { vm.todoOptionPopupCancel({}); })
                                                 << QStringList{"execute:resetTodos", "dismiss:todoOptionPopup"};
        // The callback gets no pending move and therefore no to-do to name. The placeholder to-do
        // is enough for the sheet's dismiss, because the kind of the request alone chooses the
        // slot.
        QTest::newRow("J list change confirmed")
            << none << Callback([](auto& vm) { vm.todoOptionPopupConfirm({}); })
            << QStringList{"dismiss:todoOptionPopup", "dismiss:todoSetting(" + TodoModel::dummy().todo + ")"};
        QTest::newRow("K repeat delete cancelled")
            << none << Callback([](auto& vm) { vm.repeatDeletePopupCancel(milk); })
            << QStringList{"dismiss:repeatDeletePopup(Buy milk)"};
        QTest::newRow("L repeat deletion saved")
            << none << Callback([](auto& vm) { vm.repeatDeletePopupConfirm(milk); })
            << QStringList{"dismiss:repeatSetting(Buy milk)", "dismiss:repeatDeletePopup(Buy milk)"};
        QTest::newRow("M repeat change cancelled") << none << Callback([](auto& vm) { vm.repeatModifyPopupCancel(); })
                                                   << QStringList{"dismiss:repeatModifyPopup"};
        QTest::newRow("N repeat change confirmed")
            << none << Callback([](auto& vm) { vm.repeatModifyPopupConfirm(); })
            << QStringList{"execute:updateRepeat", "dismiss:repeatModifyPopup",
                           "dismiss:repeatSetting(" + TodoModel::dummy().todo + ")"};
        // The test's desktop has no software centre to open the store page: a toast says so.
        QTest::newRow("O review agreed") << none << Callback([](auto& vm) { vm.appReviewConfirm(); })
                                         << QStringList{"dismiss:appReview",
                                                        "present:messageToast("
                                                            + localized("popup_review_store_unavailable") + ")"};
        // Nor a browser for the form that asks for the old to-dos.
        QTest::newRow("P old to-dos asked for")
            << none << Callback([](auto& vm) { vm.legacyEmailTapped(); })
            << QStringList{"present:messageToast(" + localized("legacy_sheet_form_unavailable") + ")"};
        QTest::newRow("Q follow-up closed")
            << none << Callback([](auto& vm) { vm.appBadReviewConfirm(); }) << QStringList{"dismiss:appBadReview"};
    }
    void callbacksSendTheirRequestsInOrder()
    {
        QFETCH(QList<PresentType>, slotsBefore);
        QFETCH(Callback, callback);
        QFETCH(QStringList, expected);

        for (const PresentType& request : slotsBefore)
            m_control->present(request);
        // HomeViewState takes requests on a later turn of the event loop, so the slots are filled
        // only after this. The take() that follows drops the preparing requests from the log.
        QCoreApplication::processEvents();
        m_log->take();

        callback(*m_viewModel);
        // Compared without running the event loop in between: everything a callback of this table
        // sends has to be out when it returns.
        QCOMPARE(m_log->take(), expected);
        QVERIFY(m_delay->requested.isEmpty());
    }

    // Follows the requests through to the slots: confirming closes both the popup and the option
    // sheet beneath it, cancelling closes the popup and leaves the sheet open.
    void theListChangeCallbacksEmptyTheSlotsTheyName()
    {
        m_control->present(PresentType::todoSetting(milk));
        m_control->present(PresentType::todoOptionPopup(nullptr));
        QCoreApplication::processEvents();
        m_viewModel->todoOptionPopupConfirm(m_homeState->popupViewModel());
        QCoreApplication::processEvents();
        QCOMPARE(m_homeState->popupCase(), HomeViewState::PopupCase::none);
        QCOMPARE(m_homeState->bottomSheetCase(), HomeViewState::BottomSheetCase::none);

        // Both slots are empty after the confirm and have to be filled again for the cancel.
        m_control->present(PresentType::todoSetting(milk));
        m_control->present(PresentType::todoOptionPopup(nullptr));
        QCoreApplication::processEvents();
        m_viewModel->todoOptionPopupCancel(m_homeState->popupViewModel());
        QCoreApplication::processEvents();
        QCOMPARE(m_homeState->popupCase(), HomeViewState::PopupCase::none);
        QCOMPARE(m_homeState->bottomSheetCase(), HomeViewState::BottomSheetCase::showsTodoOption);
    }

    // For callbacks that close one thing and open the next: the first list has to be sent at once,
    // the second only after the delay has ended.
    void sequencedPresentationsWaitForTheDelay_data()
    {
        QTest::addColumn<Callback>("callback");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterDelay");

        QTest::newRow("option sheet, repeat row")
            << Callback([](auto& vm) { vm.todoOptionRepeat(milk); }) << QStringList{"dismiss:todoSetting(Buy milk)"}
            << QStringList{"present:repeatSetting(Buy milk)"};
        QTest::newRow("P review declined") << Callback([](auto& vm) { vm.appReviewCancel(); })
                                           << QStringList{"dismiss:appReview"} << QStringList{"present:appBadReview"};
    }
    void sequencedPresentationsWaitForTheDelay()
    {
        QFETCH(Callback, callback);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterDelay);

        callback(*m_viewModel);
        QCOMPARE(m_log->take(), atOnce);
        // Exactly one wait of 300 ms; a second one, or another length, fails here.
        QCOMPARE(m_delay->requested, QList<std::chrono::milliseconds>{std::chrono::milliseconds(300)});
        // Turns of the event loop alone must not release the second request.
        QCoreApplication::processEvents();
        QVERIFY(m_log->entries.isEmpty());

        m_delay->elapse();
        QTRY_COMPARE(m_log->entries, afterDelay);
    }

    void theDelayedRequestIsSentAlsoWhenTheScreenIsGone()
    {
        m_viewModel->appReviewCancel();
        // The view model is destroyed while the wait is pending. What runs after the wait may use
        // the control, which is still there, but nothing that belonged to the view model.
        m_viewModel.reset();
        // Drops the dismiss that was sent at once, so that only the late request is compared.
        m_log->take();
        m_delay->elapse();
        QTRY_COMPARE(m_log->entries, QStringList{"present:appBadReview"});
    }

    void changeDateHandsOnTheToDoAsStoredNow()
    {
        // Configures the shared providers, without which the to-do could not be stored.
        m_viewModel->appear();
        TodoModel opened = todoNamed("Buy milk");
        QVERIFY(finish([&] { return TodayTodoProvider::shared().createTodo(opened); }));
        // The option sheet renamed it and switched its alarm on after it opened.
        TodoModel renamed = opened;
        // The copy keeps its id, so the update changes the stored to-do while the variable opened
        // stays as the sheet first saw it.
        renamed.todo = "Buy oat milk";
        renamed.receiveNotification = true;
        QVERIFY(finish([&] { return TodayTodoProvider::shared().updateTodo(renamed); }));
        m_log->take();

        m_viewModel->todoOptionChangeDate(opened);
        // The sheet is closed under the name it was opened with; the new name appears only in the
        // request after the delay.
        QCOMPARE(m_log->take(), QStringList{"dismiss:todoSetting(Buy milk)"});
        QCOMPARE(m_delay->requested, QList<std::chrono::milliseconds>{std::chrono::milliseconds(300)});
        // The read may finish first; the request still waits for the delay.
        QTest::qWait(50); // nothing is presented before it
        QVERIFY(m_log->entries.isEmpty());

        m_delay->elapse();
        QTRY_COMPARE(m_log->entries, QStringList{"present:dateSelect(Buy oat milk)"});
    }

    // milk is never stored here, so the read finds nothing and the copy passed in is presented
    // instead.
    void changeDateOfAToDoNoLongerStoredHandsOnTheSheetsCopy()
    {
        m_viewModel->appear();
        m_log->take();
        m_viewModel->todoOptionChangeDate(milk);
        // The wait has to be pending already at this point. One begun only after the store read
        // would miss the signal, and the request would not come.
        m_delay->elapse();
        QTRY_COMPARE(m_log->entries, (QStringList{"dismiss:todoSetting(Buy milk)", "present:dateSelect(Buy milk)"}));
    }

    void appearingConfiguresBothProvidersWithNewContexts()
    {
        // Counts over both appearances: the flag may change once, on the first, when the legacy
        // sheet is requested.
        QSignalSpy legacyFlag(m_viewModel.get(), &HomeViewModel::canShowLegacyBottomSheetChanged);
        m_viewModel->appear();
        QCOMPARE(m_log->take(), QStringList{"present:legacy"});
        QVERIFY(!m_viewModel->canShowLegacyBottomSheet());
        QCOMPARE(m_coreData->handedOut.size(), 2);
        QVERIFY(m_coreData->handedOut[0] != m_coreData->handedOut[1]);
        // The contexts are handed out in a fixed order, the one for today first and the one for
        // someday second; the pairs 0, 1 and 2, 3 rely on it.
        verifyProvidersWork(m_coreData->handedOut[0], m_coreData->handedOut[1]);

        m_viewModel->appear();
        QVERIFY(m_log->take().isEmpty());
        QCOMPARE(legacyFlag.count(), 1);
        QCOMPARE(m_coreData->handedOut.size(), 4);
        // Four different entries in the set mean that the second appearance did not reuse a
        // context of the first.
        QCOMPARE(QSet(m_coreData->handedOut.cbegin(), m_coreData->handedOut.cend()).size(), 4);
        verifyProvidersWork(m_coreData->handedOut[2], m_coreData->handedOut[3]);
    }

    // Coming into view is one call: the watch link gets a store context of its own too.
    void appearingHandsTheWatchLinkAContextOfItsOwn()
    {
        ZorimState state(nullptr);
        // The socket lies in the test's temporary home, so it cannot collide with one elsewhere.
        const auto connection = ZorimWatchConnection::create(
            std::make_shared<Platform::WatchSession>(m_home->path() + QStringLiteral("/watch.sock")));
        WatchCommandSender link(connection, nullptr);
        m_viewModel->setZorimState(&state);
        m_viewModel->setWatchConnection(&link);

        m_viewModel->appear();

        // One more than the two for the providers, and all three different.
        QCOMPARE(m_coreData->handedOut.size(), 3);
        QCOMPARE(QSet(m_coreData->handedOut.cbegin(), m_coreData->handedOut.cend()).size(), 3);
        QVERIFY(connection->watchDependency());
        // Both sides are compared as pointers to the interface, since the address of a base part
        // may differ from that of the whole object.
        QCOMPARE(connection->watchDependency().get(),
                 static_cast<ZorimWatchDependencyProtocol*>(state.watchDependency().get()));
    }

    void theReviewSignalRequestsTheReviewPopup()
    {
        ZorimState state(nullptr);
        ZorimUserDefaultState& userDefaults = *state.userDefaults();
        m_viewModel->setZorimState(&state);
        userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::needsShowReviewPopup(false));
        userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::needsShowReviewPopup(true));
        // Two entries for two changes: the request follows the announcement, not the value, so the
        // change to false counts as well.
        QCOMPARE(m_log->take(), QStringList({"present:appReview", "present:appReview"}));

        // Taking the state away has to end the connection, so the next change sends nothing.
        m_viewModel->setZorimState(nullptr);
        userDefaults.changeUserDefaults(ZorimUserDefaultState::Type::needsShowReviewPopup(true));
        QVERIFY(m_log->take().isEmpty());
    }

    // The store page is the app's page in the desktop's software centre.
    void agreeingToReviewOpensTheStorePageAfterClosingThePopup()
    {
        DesktopAssociations desktop;
        desktop.addProgram("appstream");
        QStringList seen;
        // Writes down what the log held at the moment the URL was opened. This is how the order of
        // the two is proved: the dismiss already has to be there.
        UrlReceiver receiver([&](const QUrl& url) { seen << m_log->entries.join(",") + " -> " + url.toString(); });
        QDesktopServices::setUrlHandler("appstream", &receiver, "open");
        m_viewModel->appReviewConfirm();
        // The receiver is a local object, so the handler is removed before it goes out of scope.
        QDesktopServices::unsetUrlHandler("appstream");
        QCOMPARE(seen, QStringList{"dismiss:appReview -> appstream://" + ZorimUserDefaults::serviceIdentifier()});
    }

private:
    // Each provider writes into the context it was handed.
    void verifyProvidersWork(const std::shared_ptr<Platform::ManagedObjectContext>& today,
                             const std::shared_ptr<Platform::ManagedObjectContext>& someday)
    {
        // A failing check in this helper returns from the helper only. The calling test goes on,
        // though it is marked as failed.
        QVERIFY(!hasChanges(today));
        // With false the new to-do remains an unsaved change, which is what hasChanges() then
        // finds in the context.
        QVERIFY(finish([] { return TodayTodoProvider::shared().createTodo(todoNamed("Today's"), false); }));
        QVERIFY(hasChanges(today));
        // The two providers must not share a context: the write for today leaves the other one
        // untouched.
        QVERIFY(!hasChanges(someday));
        TodoModel later = todoNamed("Someday's", std::nullopt);
        later.type = TodoModel::TodoType::someday;
        QVERIFY(finish([&] { return SomedayTodoProvider::shared().createTodo(later, false); }));
        QVERIFY(hasChanges(someday));
    }

    // Pointers, so that init() can build new objects for each test and cleanup() can choose the
    // order in which they go.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<RecordingCoreData> m_coreData;
    std::unique_ptr<ZorimControl> m_control;
    std::unique_ptr<HomeViewState> m_homeState;
    std::unique_ptr<ManualDelay> m_delay;
    std::unique_ptr<HomeViewModel> m_viewModel;
    std::unique_ptr<HomeBusLog> m_log;
    DesktopAssociations m_desktop;
};

// Not the guiless variant, because QDesktopServices is part of Qt Gui.
QTEST_MAIN(HomeViewModelTests)
#include "HomeViewModelTests.moc"
