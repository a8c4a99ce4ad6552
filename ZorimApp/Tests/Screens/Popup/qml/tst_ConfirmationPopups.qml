import QtQuick
import QtTest
import ZorimApp

Item {
    id: window
    width: 390
    height: 844

    Component {
        id: deletePopup
        DeletePopupView {
            width: 336
            control: popupStore.control
            notification: popupStore.notification
        }
    }

    Component {
        id: repeatDeletePopup
        RepeatDeletePopupView {
            width: 336
            control: popupStore.control
            notification: popupStore.notification
        }
    }

    Component {
        id: todoOptionPopup
        TodoOptionPopupView {
            width: 336
        }
    }

    Component {
        id: card
        ConfirmationCard {
            width: 336
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    property var todoUnderTest: null

    Component {
        id: wheelCard
        WheelPopupCard {
            startDate: new Date(2024, 4, 5, 9, 0)
        }
    }

    Component {
        id: repeatDeleteUnderTest
        RepeatDeletePopupView {
            todoModel: window.todoUnderTest
            control: popupStore.control
            notification: popupStore.notification
        }
    }

    Component {
        id: deleteUnderTest
        DeletePopupView {
            todoModel: window.todoUnderTest
            control: popupStore.control
            notification: popupStore.notification
        }
    }

    property var moveUnderTest: null

    Component {
        id: repeatChangeUnderTest
        RepeatModifyPopupView {}
    }

    Component {
        id: listChangeUnderTest
        TodoOptionPopupView {
            viewModel: window.moveUnderTest
        }
    }

    Component {
        id: ddayUnderTest
        DdayPopupView {
            todoModel: window.todoUnderTest
            control: popupStore.control
        }
    }

    // A page that counts the taps reaching it, under the home screen's popup container.
    Component {
        id: pageUnderPopup
        Item {
            id: page
            property int taps: 0
            property int dismissals: 0
            property bool shows: true
            property Component content
            readonly property Item popup: modifier.contentItem
            width: window.width
            height: window.height

            Item {
                anchors.fill: parent
                TapHandler {
                    onTapped: page.taps++
                }
            }

            PresentModifier {
                id: modifier
                anchors.fill: parent
                presentType: PresentModifier.PresentType.Popup
                needsDismissOnBackgroundTap: true
                isShowing: page.shows
                builder: page.content
                onDismissRequested: page.dismissals++
            }
        }
    }

    TestCase {
        name: "ConfirmationPopups"
        when: windowShown

        function spy(target, signalName) {
            return createTemporaryObject(signalSpy, window, {"target": target, "signalName": signalName})
        }

        function tap(item, name) {
            const button = findChild(item, name)
            verify(button, name)
            mouseClick(button)
        }

        function texts(rows) {
            return rows.map(row => row.todo + ":" + row.index)
        }

        // A row under the popup must not start its rename or complete when a button is tapped.
        function test_tapsOnThePopupDoNotReachThePageBelow_data() {
            return [
                {"tag": "confirmation", "content": card, "names": ["cancelButton", "confirmButton"]},
                {"tag": "wheel", "content": wheelCard, "names": ["cancelButton", "completeButton"]},
                {"tag": "repeat delete", "content": repeatDeleteUnderTest,
                 "names": ["option" + RepeatDeletePopupViewModel.RepeatDeleteOption.deleteAll,
                           "option" + RepeatDeletePopupViewModel.RepeatDeleteOption.deleteToday]},
                {"tag": "D-day", "content": ddayUnderTest, "names": ["unsetButton"]}
            ]
        }
        function test_tapsOnThePopupDoNotReachThePageBelow(data) {
            const day = new Date(2024, 4, 5, 9, 0)
            window.todoUnderTest = data.tag === "D-day"
                ? popupStore.seedSomedayWithDday("Under", day)
                : popupStore.seedRepeat("Under", 0, day, "{6f1c2a4e-1111-4a4a-9b9b-000000000009}", day, day)
            const page = createTemporaryObject(pageUnderPopup, window, {"content": data.content})
            tryVerify(() => page.popup !== null)
            waitForRendering(page)
            wait(400)
            for (const name of data.names)
                tap(page.popup, name)
            wait(50) // no tap reaches the page
            compare(page.taps, 0)
        }

        // A popup opens with the keyboard on a visible button that shows the focus mark; where
        // the main action destroys (changing a repeat deletes the days it leaves out), on the
        // button that keeps: Return takes that one's action, and Escape asks to close the popup.
        function test_aPopupOpensWithTheKeysOnItsSafeButton_data() {
            return [
                {"tag": "delete", "content": deleteUnderTest, "focused": "cancelButton", "answer": "cancel"},
                {"tag": "repeat delete", "content": repeatDeleteUnderTest, "focused": "cancelButton", "answer": "cancel"},
                {"tag": "stop repeating", "content": listChangeUnderTest, "carries": "repeat",
                 "focused": "cancelButton", "answer": "cancel"},
                {"tag": "D-day off", "content": listChangeUnderTest, "carries": "dday",
                 "focused": "cancelButton", "answer": "cancel"},
                {"tag": "change the repeat", "content": repeatChangeUnderTest, "focused": "cancelButton",
                 "answer": "cancel"},
                {"tag": "a question that destroys nothing", "content": card, "focused": "confirmButton",
                 "answer": "confirmTapped"}
            ]
        }
        function test_aPopupOpensWithTheKeysOnItsSafeButton(data) {
            const day = new Date(2024, 4, 6, 9, 0)
            const text = "Kept " + data.tag
            window.todoUnderTest = data.tag === "delete" ? popupStore.seedToday(text, 0, day)
                : popupStore.seedRepeat(text, 0, day, "{6f1c2a4e-3333-4a4a-9b9b-000000000003}", day, day)
            window.moveUnderTest = data.carries ? popupStore.pendingMove(data.carries) : null
            for (let key of [Qt.Key_Return, Qt.Key_Escape]) {
                const page = createTemporaryObject(pageUnderPopup, window, {"content": data.content, "shows": false})
                page.shows = true
                tryVerify(() => page.popup !== null)
                const answered = spy(page.popup, data.answer)
                const focused = page.Window.activeFocusItem
                verify(focused !== null)
                compare(focused.objectName, data.focused)
                verify(focused.visible)
                verify(isInside(focused, page.popup))
                verify(showsMark(focused), focused.objectName + " shows no focus mark")

                popupStore.clearEvents()
                keyClick(key)
                wait(100) // nothing more follows
                compare(answered.count, key === Qt.Key_Return ? 1 : 0)
                compare(page.dismissals, key === Qt.Key_Escape ? 1 : 0)
                compare(popupStore.events, [])
                if (data.tag !== "a question that destroys nothing")
                    compare(texts(popupStore.today(day)).filter(row => row.startsWith(text)), [text + ":0"])
            }
        }

        function isInside(item, ancestor) {
            for (let at = item; at; at = at.parent) {
                if (at === ancestor)
                    return true
            }
            return false
        }

        function showsMark(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.border !== undefined && child.border.color.toString() === "#3d7bff" && child.visible)
                    return true
            }
            return false
        }

        // Laid out once at the width the card is made with and again at the width it ends at,
        // each button is as tall as its label needs, and the card as tall as its content.
        function test_buttonsAreAsTallAsTheirLabels_data() {
            return [
                {"tag": "delete", "cancel": "Cancel", "confirm": "Delete", "showsCancel": true},
                {"tag": "move", "cancel": "Keep it", "confirm": "Move anyway", "showsCancel": true},
                {"tag": "confirm alone", "cancel": "", "confirm": "Move anyway", "showsCancel": false}
            ]
        }
        function test_buttonsAreAsTallAsTheirLabels(data) {
            const popup = createTemporaryObject(card, window, {"title": "T", "description": "D", "cancelText": data.cancel,
                                                               "confirmText": data.confirm, "showsCancel": data.showsCancel})
            waitForRendering(popup)
            popup.width = 100
            waitForRendering(popup)
            popup.width = 336
            waitForRendering(popup)
            const confirm = findChild(popup, "confirmButton")
            compare(confirm.height, confirm.implicitHeight)
            if (data.showsCancel)
                compare(findChild(popup, "cancelButton").height, confirm.height)
            fuzzyCompare(confirm.mapToItem(popup, 0, confirm.height).y + 20, popup.height, 1)
            verify(confirm.height < 60)
        }

        function test_buttonsShareTheRowEqually_data() {
            return [
                {"tag": "short and long", "cancel": "Cancel", "confirm": "Move it to someday all the same"},
                {"tag": "long and short", "cancel": "Keep it where it stands today", "confirm": "OK"},
                {"tag": "equal", "cancel": "No", "confirm": "Yes"}
            ]
        }
        function test_buttonsShareTheRowEqually(data) {
            const popup = createTemporaryObject(card, window, {"title": "T", "description": "D",
                                                               "cancelText": data.cancel, "confirmText": data.confirm})
            waitForRendering(popup)
            const cancel = findChild(popup, "cancelButton")
            const confirm = findChild(popup, "confirmButton")
            fuzzyCompare(cancel.width, confirm.width, 1)
            fuzzyCompare(cancel.width + confirm.width + 10 + 2 * 20, popup.width, 1)
        }

        function test_longTextGrowsTheCard() {
            const popup = createTemporaryObject(card, window, {"title": "T", "description": "D"})
            const shortHeight = popup.height
            popup.description = "A long text that wraps over several lines of the card, ".repeat(4)
            tryVerify(() => popup.height > shortHeight + 40)
            const confirm = findChild(popup, "confirmButton")
            fuzzyCompare(confirm.mapToItem(popup, 0, confirm.height).y, popup.height - 20, 1)
        }

        function test_deleteClosesUpTheDay() {
            const day = new Date(2024, 4, 3, 9, 0)
            for (const [index, text] of ["A", "B", "C", "D"].entries())
                popupStore.seedToday(text, index, day)
            const popup = createTemporaryObject(deletePopup, window, {"todoModel": popupStore.find("B")})
            const deleted = spy(popup, "deleted")
            const cancelled = spy(popup, "cancel")
            tap(popup, "confirmButton")
            deleted.wait(5000)
            compare(deleted.count, 1)
            compare(cancelled.count, 0)
            compare(texts(popupStore.today(day)), ["A:0", "C:1", "D:2"])
        }

        function test_cancelStoresNothing() {
            const day = new Date(2024, 4, 4, 9, 0)
            popupStore.seedToday("E", 0, day)
            const popup = createTemporaryObject(deletePopup, window, {"todoModel": popupStore.find("E")})
            const deleted = spy(popup, "deleted")
            const cancelled = spy(popup, "cancel")
            tap(popup, "cancelButton")
            compare(cancelled.count, 1)
            wait(100) // no deletion follows
            compare(deleted.count, 0)
            compare(texts(popupStore.today(day)), ["E:0"])
        }

        function checkImage(popup, option) {
            return String(findChild(findChild(popup, "option" + option), "check").source)
        }

        function test_radioRows() {
            const series = "{6f1c2a4e-1111-4a4a-9b9b-000000000001}"
            const day = new Date(2024, 4, 5, 9, 0)
            const popup = createTemporaryObject(repeatDeletePopup, window, {
                "todoModel": popupStore.seedRepeat("R", 0, day, series, day, day)
            })
            waitForRendering(popup)
            const all = RepeatDeletePopupViewModel.RepeatDeleteOption.deleteAll
            const only = RepeatDeletePopupViewModel.RepeatDeleteOption.deleteToday
            compare(popup.currentSelectedOption, only)
            verify(checkImage(popup, only).includes("btnSelectOn"))
            verify(checkImage(popup, all).includes("btnSelectOff"))
            mouseClick(findChild(popup, "option" + all))
            compare(popup.currentSelectedOption, all)
            mouseClick(findChild(popup, "option" + all))
            compare(popup.currentSelectedOption, all)
            verify(checkImage(popup, all).includes("btnSelectOn"))
            verify(checkImage(popup, only).includes("btnSelectOff"))
            mouseClick(findChild(popup, "option" + only))
            compare(popup.currentSelectedOption, only)
        }

        function test_repeatDeleteAllReloadsAfterTheConfirm() {
            const series = "{6f1c2a4e-2222-4a4a-9b9b-000000000002}"
            const start = new Date(2024, 4, 10, 0, 0)
            const end = new Date(2024, 4, 12, 0, 0)
            for (let day = 9; day <= 13; ++day)
                popupStore.seedRepeat("S" + day, 0, new Date(2024, 4, day, 9, 0), series, start, end)
            popupStore.seedToday("Keep", 1, new Date(2024, 4, 11, 9, 0))
            const popup = createTemporaryObject(repeatDeletePopup, window, {"todoModel": popupStore.find("S11")})
            const confirmed = spy(popup, "confirm")
            let eventsAtConfirm = -1
            popup.confirm.connect(() => eventsAtConfirm = popupStore.events.length)
            popupStore.clearEvents()
            mouseClick(findChild(popup, "option" + RepeatDeletePopupViewModel.RepeatDeleteOption.deleteAll))
            tap(popup, "confirmButton")
            confirmed.wait(5000)
            compare(eventsAtConfirm, 0)
            compare(popupStore.events, ["reloadCalendar"])
            for (let day = 9; day <= 13; ++day)
                compare(texts(popupStore.today(new Date(2024, 4, day, 9, 0))), day === 11 ? ["Keep:0"] : [])
        }

        function test_listChangeTextsByKind_data() {
            return [
                {"tag": "repeat", "carries": "repeat", "prefix": "popup_repeat_off"},
                {"tag": "dday", "carries": "dday", "prefix": "popup_dday_off"},
                {"tag": "repeat wins", "carries": "both", "prefix": "popup_repeat_off"},
                {"tag": "neither", "carries": "none", "prefix": ""}
            ]
        }
        function test_listChangeTextsByKind(data) {
            const popup = createTemporaryObject(todoOptionPopup, window, {"viewModel": popupStore.pendingMove(data.carries)})
            const text = key => data.prefix === "" ? "" : Localization.localized(data.prefix + key)
            compare(popup.title, text("_title"))
            compare(popup.description, text("_body"))
            compare(popup.cancelText, text("_cancel"))
            compare(popup.confirmText, text("_confirm"))
            if (data.prefix !== "")
                verify(popup.title !== "")
        }

        function test_listChangeCancelMovesNothing() {
            const popup = createTemporaryObject(todoOptionPopup, window, {"viewModel": popupStore.pendingMove("repeat")})
            const cancelled = spy(popup, "cancel")
            const confirmed = spy(popup, "confirm")
            popupStore.clearEvents()
            tap(popup, "cancelButton")
            compare(cancelled.count, 1)
            wait(100) // no move follows
            compare(confirmed.count, 0)
            compare(popupStore.events, [])
        }
    }
}
