/*
 * Checks how HomeViewState sorts the present, dismiss and push requests of a ZorimControl into
 * five slots: full screen, bottom sheet, popup, push and toast. Requests arrive on a later turn of
 * the event loop, so tests send them, process events and only then read the slots or the
 * announcements collected by a SlotLog. A present replaces what its slot holds, and a dismiss
 * empties the slot of its kind whatever is in it. Further tests cover requests from another
 * thread, a state destroyed with requests still queued, and who keeps the popup's pending move
 * alive.
 */
#include "Screens/Home/HomeViewState.h"
#include "State/TodoOptionPopupViewModel.h"

#include <QCoreApplication>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using PresentType = ZorimControl::PresentType;

namespace {

// Each call makes a new id, by which the tests tell one to-do from another.
TodoModel todoNamed(const QString& text)
{
    TodoModel todo;
    todo.id = QUuid::createUuid();
    todo.todo = text;
    return todo;
}

const TodoModel milk = todoNamed(QStringLiteral("Buy milk"));
const QDateTime repeatStart(QDate(2024, 3, 5), QTime(9, 0));

// Works for enums known to Qt's meta-object system and gives the bare key, so PopupCase::none
// becomes "none". A value without a key gives an empty string.
template<typename Case>
QString nameOf(Case value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Case>().valueToKey(int(value)));
}

// Every announcement of the router, as "<slot>:<case>", in the order they were made.
class SlotLog : public QObject
{
public:
    // Each handler reads the slot while the signal is being emitted, so an entry is right only if
    // the state stores the new value before announcing it. Create the log after the state, and
    // after any set-up that should not be recorded.
    explicit SlotLog(HomeViewState& state)
    {
        connect(&state, &HomeViewState::fullScreenStateChanged, this,
                [this, &state] { entries << "fullScreen:" + nameOf(state.fullScreenState()); });
        connect(&state, &HomeViewState::bottomSheetStateChanged, this,
                [this, &state] { entries << "bottomSheet:" + nameOf(state.bottomSheetCase()); });
        connect(&state, &HomeViewState::popupStateChanged, this,
                [this, &state] { entries << "popup:" + nameOf(state.popupCase()); });
        connect(&state, &HomeViewState::pushStateChanged, this,
                [this, &state] { entries << "push:" + nameOf(state.pushState()); });
        connect(&state, &HomeViewState::toastStateChanged, this,
                [this, &state] { entries << "toast:" + nameOf(state.toastCase()); });
    }
    QStringList entries;
};

QStringList allSlotCases(const HomeViewState& state)
{
    // The order has to match slotNames in presentLandsInItsSlot(), which finds a slot's place by
    // its index.
    return {nameOf(state.fullScreenState()), nameOf(state.bottomSheetCase()), nameOf(state.popupCase()),
            nameOf(state.pushState()), nameOf(state.toastCase())};
}

// Another present request for the same slot, so a dismiss has something other to empty.
PresentType otherOfSameSlot(const QString& slot)
{
    if (slot == "fullScreen")
        return PresentType::setting();
    if (slot == "bottomSheet")
        return PresentType::legacy();
    if (slot == "popup")
        return PresentType::appReview();
    // Whatever is not one of the three names above is taken for the toast; the table has no rows
    // for the push slot.
    return PresentType::completeTodayTodoToast();
}

} // namespace

class HomeViewStateTests : public QObject
{
    Q_OBJECT

private slots:
    void newRouterHoldsNothing()
    {
        ZorimControl control;
        HomeViewState state(&control);
        QCOMPARE(allSlotCases(state), QStringList({"none", "none", "none", "none", "none"}));
        QCOMPARE(state.control(), &control);
        // A null id stands for a slot that carries no to-do.
        QVERIFY(state.bottomSheetTodo().id.isNull());
        QVERIFY(!state.popupViewModel());
    }

    // Each row gives a request, the slot it belongs to, the key of the case expected there and
    // whether the slot then holds milk. The dismiss test runs on the same rows, so a new kind of
    // request added here is covered by both.
    void presentLandsInItsSlot_data()
    {
        QTest::addColumn<PresentType>("request");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("expectedCase");
        QTest::addColumn<bool>("carriesTodo");

        QTest::newRow("setting") << PresentType::setting() << "fullScreen"
                                 << "showsSetting" << false;
        QTest::newRow("todoSetting") << PresentType::todoSetting(milk) << "bottomSheet"
                                     << "showsTodoOption" << true;
        QTest::newRow("dateSelect") << PresentType::dateSelect(milk) << "bottomSheet"
                                    << "showsDateSelect" << true;
        QTest::newRow("repeatSetting") << PresentType::repeatSetting(milk) << "bottomSheet"
                                       << "showsRepeatSetting" << true;
        QTest::newRow("legacy") << PresentType::legacy() << "bottomSheet"
                                << "showsLegacy" << false;
        QTest::newRow("deletePopup") << PresentType::deletePopup(milk) << "popup"
                                     << "showsDeletePopup" << true;
        QTest::newRow("datePickerAlarmPopup") << PresentType::datePickerAlarmPopup(milk) << "popup"
                                              << "showsDatePickerAlarmPopup" << true;
        QTest::newRow("datePickerRepeatPopup") << PresentType::datePickerRepeatPopup(milk, repeatStart) << "popup"
                                               << "showsDatePickerRepeatPopup" << true;
        QTest::newRow("ddayPopup") << PresentType::ddayPopup(milk) << "popup"
                                   << "showsDdayPopup" << true;
        // The only payload of this request is the pending move, left out here, so no to-do is
        // expected in the slot.
        QTest::newRow("todoOptionPopup") << PresentType::todoOptionPopup(nullptr) << "popup"
                                         << "showsTodoOptionPopup" << false;
        QTest::newRow("repeatDeletePopup") << PresentType::repeatDeletePopup(milk) << "popup"
                                           << "showsRepeatDeletePopup" << true;
        QTest::newRow("repeatModifyPopup") << PresentType::repeatModifyPopup() << "popup"
                                           << "showsRepeatModifyPopup" << false;
        QTest::newRow("appReview") << PresentType::appReview() << "popup"
                                   << "showsAppReviewPopup" << false;
        QTest::newRow("appBadReview") << PresentType::appBadReview() << "popup"
                                      << "showsAppBadReviewPopup" << false;
        QTest::newRow("imageToast") << PresentType::imageToast("imgZorimChange", "Moved to the 5th") << "toast"
                                    << "showsImageToast" << false;
        QTest::newRow("messageToast") << PresentType::messageToast("Deleted") << "toast"
                                      << "showsMessageToast" << false;
        QTest::newRow("completeTodayTodoToast") << PresentType::completeTodayTodoToast() << "toast"
                                                << "showsCompleteTodayTodoToast" << false;
    }
    void presentLandsInItsSlot()
    {
        QFETCH(PresentType, request);
        QFETCH(QString, slot);
        QFETCH(QString, expectedCase);
        QFETCH(bool, carriesTodo);

        ZorimControl control;
        HomeViewState state(&control);
        SlotLog log(state);
        control.present(request);
        QCoreApplication::processEvents();

        // Exactly one entry: the request is announced once and no other slot reports a change.
        QCOMPARE(log.entries, QStringList{slot + ":" + expectedCase});
        const QStringList slotNames{"fullScreen", "bottomSheet", "popup", "push", "toast"};
        QStringList expected(5, QStringLiteral("none"));
        // For a delete popup the index is 2, which gives none, none, showsDeletePopup, none, none.
        expected[slotNames.indexOf(slot)] = expectedCase;
        QCOMPARE(allSlotCases(state), expected);

        // Rows for the full screen and the toast read the popup's to-do too. It has to be empty
        // there, so the comparison with a null id holds.
        const TodoModel todo = slot == "bottomSheet" ? state.bottomSheetTodo() : state.popupTodo();
        QCOMPARE(todo.id, carriesTodo ? milk.id : QUuid());
        // A request without a date has to leave an invalid QDateTime in the slot, not one from
        // elsewhere.
        QCOMPARE(state.popupDate(), request.date().value_or(QDateTime()));
        QCOMPARE(state.toastImageName(), request.imageName());
        QCOMPARE(state.toastMessage(), request.message());
    }

    void dismissEmptiesTheSlotOfItsKind_data() { presentLandsInItsSlot_data(); }
    void dismissEmptiesTheSlotOfItsKind()
    {
        QFETCH(PresentType, request);
        QFETCH(QString, slot);

        ZorimControl control;
        HomeViewState state(&control);
        // The slot holds another case of its kind; the dismiss empties it all the same.
        control.present(otherOfSameSlot(slot));
        // Fills the push slot as well, to show below that a dismiss leaves it alone.
        control.push(ZorimControl::PushType::timeline);
        QCoreApplication::processEvents();
        // Connected only after the slots are filled, so it records nothing but the dismiss.
        SlotLog log(state);
        control.dismiss(request);
        QCoreApplication::processEvents();

        QCOMPARE(log.entries, QStringList{slot + ":none"});
        QCOMPARE(state.pushState(), HomeViewState::PushCase::timeline);
    }

    // No announcement is skipped because the value looks the same: the second delete popup is
    // reported again, and so is the dismiss of a popup slot that is already empty.
    void everyAssignmentIsAnnounced()
    {
        ZorimControl control;
        HomeViewState state(&control);
        SlotLog log(state);
        control.present(PresentType::deletePopup(milk));
        control.present(PresentType::deletePopup(todoNamed("Call mum")));
        control.dismiss(PresentType::deletePopup(milk));
        control.dismiss(PresentType::ddayPopup(milk));
        control.push(ZorimControl::PushType::timeline);
        // The state ignores this push: four are sent, but only three push entries are expected.
        control.push(ZorimControl::PushType::settingDetail);
        control.push(ZorimControl::PushType::timeline);
        control.push(ZorimControl::PushType::backup);
        QCoreApplication::processEvents();

        QCOMPARE(log.entries,
                 QStringList({"popup:showsDeletePopup", "popup:showsDeletePopup", "popup:none", "popup:none",
                              "push:timeline", "push:timeline", "push:backup"}));
    }

    void aNewRequestReplacesPayloadOnly()
    {
        ZorimControl control;
        HomeViewState state(&control);
        const TodoModel mum = todoNamed("Call mum");
        control.present(PresentType::todoSetting(milk));
        control.present(PresentType::appReview());
        control.present(PresentType::todoSetting(mum));
        control.present(PresentType::messageToast("Deleted"));
        QCoreApplication::processEvents();

        QCOMPARE(state.bottomSheetTodo().id, mum.id);
        // The popup survives the later requests for the sheet and the toast, since each request
        // touches its own slot only.
        QCOMPARE(state.popupState().kind(), HomeViewState::PopupCase::showsAppReviewPopup);
    }

    void slotValuesCompareByCase()
    {
        using BottomSheet = HomeViewState::BottomSheetState;
        using Popup = HomeViewState::PopupState;
        using Toast = HomeViewState::ToastState;
        // Equality looks at the case and ignores the payload. Two sheets with different to-dos are
        // equal, so a comparison cannot tell whether the to-do has changed; the announcement can.
        QCOMPARE(BottomSheet(HomeViewState::BottomSheetCase::showsTodoOption, milk),
                 BottomSheet(HomeViewState::BottomSheetCase::showsTodoOption, todoNamed("Call mum")));
        QVERIFY(!(BottomSheet(HomeViewState::BottomSheetCase::showsTodoOption, milk) == BottomSheet()));
        QCOMPARE(Popup(), Popup(HomeViewState::PopupCase::none));
        QVERIFY(!(Popup(HomeViewState::PopupCase::showsDeletePopup, milk)
                  == Popup(HomeViewState::PopupCase::showsDdayPopup, milk)));
        QCOMPARE(Toast(HomeViewState::ToastCase::showsImageToast, "a", "one"),
                 Toast(HomeViewState::ToastCase::showsImageToast, "b", "two"));
    }

    void requestsArriveOnALaterTurnInSendingOrder()
    {
        ZorimControl control;
        HomeViewState state(&control);
        SlotLog log(state);
        control.present(PresentType::messageToast("Deleted"));
        // An event is no matter for the slots. It leaves no entry and does not disturb the order
        // of the requests around it.
        control.execute(ZorimControl::Event::reloadCalendar());
        control.dismiss(PresentType::deletePopup(milk));
        control.push(ZorimControl::PushType::timeline);
        control.present(PresentType::todoSetting(milk));
        control.dismiss(PresentType::todoSetting(milk));
        // Nothing may happen within the sending call itself; the slots change only once the event
        // loop runs.
        QVERIFY(log.entries.isEmpty());
        QCOMPARE(state.toastCase(), HomeViewState::ToastCase::none);

        QCoreApplication::processEvents();
        // The order holds across different slots and kinds of request. The sheet is shown and then
        // emptied, so the present is not swallowed by the dismiss right behind it.
        QCOMPARE(log.entries,
                 QStringList({"toast:showsMessageToast", "popup:none", "push:timeline", "bottomSheet:showsTodoOption",
                              "bottomSheet:none"}));
    }

    void requestsFromAnotherThreadLandOnTheRouterThread()
    {
        ZorimControl control;
        HomeViewState state(&control);
        QThread* announcedOn = nullptr;
        connect(&state, &HomeViewState::popupStateChanged, this, [&] { announcedOn = QThread::currentThread(); });
        std::unique_ptr<QThread> sender(QThread::create([&] { control.present(PresentType::ddayPopup(milk)); }));
        sender->start();
        // While this thread waits here its event loop stands still, so the request has to be
        // queued; it is delivered by the event processing in QTRY_COMPARE.
        QVERIFY(sender->wait(5000));
        QTRY_COMPARE(state.popupCase(), HomeViewState::PopupCase::showsDdayPopup);
        QCOMPARE(announcedOn, QThread::currentThread());
    }

    void aRouterGoneWithRequestsQueuedDropsThem()
    {
        ZorimControl control;
        auto state = std::make_unique<HomeViewState>(&control);
        control.present(PresentType::deletePopup(milk));
        control.push(ZorimControl::PushType::timeline);
        control.dismiss(PresentType::deletePopup(milk));
        // Three requests are still queued at this point. Processing events afterwards must not
        // reach the destroyed state.
        state.reset();
        QCoreApplication::processEvents();
        // The bus still works for whoever listens later.
        HomeViewState next(&control);
        control.present(PresentType::legacy());
        QCoreApplication::processEvents();
        QCOMPARE(next.bottomSheetCase(), HomeViewState::BottomSheetCase::showsLegacy);
    }

    void theControlIsSetOnce()
    {
        ZorimControl first;
        ZorimControl second;
        HomeViewState state;
        QSignalSpy changed(&state, &HomeViewState::controlChanged);
        // The state starts without a control, and the first one set is kept. The second call
        // changes nothing and sends no signal.
        state.setControl(&first);
        state.setControl(&second);
        QCOMPARE(state.control(), &first);
        QCOMPARE(changed.count(), 1);
        // Nothing sent over the refused control may reach the state.
        second.present(PresentType::setting());
        QCoreApplication::processEvents();
        QCOMPARE(state.fullScreenState(), HomeViewState::FullScreenCase::none);
    }

    void thePopupSlotKeepsThePendingMoveAlive()
    {
        ZorimControl control;
        HomeViewState state(&control);
        TodoModel moved = milk;
        moved.type = TodoModel::TodoType::someday;
        auto pending = std::make_shared<TodoOptionPopupViewModel>(milk, moved, repeatStart);
        // Watches the move without keeping it alive, so it shows when the last owner has let go.
        std::weak_ptr<TodoOptionPopupViewModel> watched = pending;
        control.present(PresentType::todoOptionPopup(pending));
        // The test gives up its own share before the request is delivered. From here on first the
        // queued request and then the slot have to own the move.
        pending.reset();
        QCoreApplication::processEvents();
        QVERIFY(!watched.expired());
        QCOMPARE(state.popupState().viewModel().get(), watched.lock().get());

        // QML reads the move and its to-dos through the slot without owning it.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The number 1 is how QML sees the someday type, so lands turns true only if the
        // destination to-do can be read through the move. Without a move both properties fall back
        // to '' and false.
        component.setData("import QtQml\n"
                          "QtObject {\n"
                          "    property QtObject move\n"
                          "    readonly property string source: move ? move.sourceTodo.todo : ''\n"
                          "    readonly property bool lands: move ? move.destinationTodo.type === 1 : false\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> reader(component.create());
        QVERIFY2(reader, qPrintable(component.errorString()));
        reader->setProperty("move", QVariant::fromValue(state.popupViewModel()));
        QCOMPARE(reader->property("source").toString(), milk.todo);
        QVERIFY(reader->property("lands").toBool());
        // If the engine had taken ownership of the move, collecting garbage would schedule it for
        // deletion. The deferred deletes are sent by hand because processing events does not
        // necessarily carry them out here.
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched.expired());

        // The dismiss names no move: the kind is enough to empty the slot, and with that the last
        // owner is gone.
        control.dismiss(PresentType::todoOptionPopup(nullptr));
        QCoreApplication::processEvents();
        QVERIFY(watched.expired());
        QVERIFY(!state.popupViewModel());
    }
};

// Needs no window system: the signals, the event loop and the QML objects used here run on a plain
// QCoreApplication.
QTEST_GUILESS_MAIN(HomeViewStateTests)
#include "HomeViewStateTests.moc"
