import QtQuick
import QtTest
import ZorimApp

Item {
    id: window
    width: 390
    height: 844

    Component {
        id: alarmPopup
        DatePickerAlarmPopupView {
            width: 336
            y: 200
            control: popupStore.control
        }
    }

    Component {
        id: repeatEndPopup
        DatePickerRepeatPopupView {
            width: 336
            y: 200
        }
    }

    Component {
        id: ddayPopup
        DdayPopupView {
            width: 336
            y: 200
            control: popupStore.control
        }
    }

    Component {
        id: breifPopup
        BreifPopupView {
            width: 336
            y: 400
        }
    }

    property var slotTodo: null

    Component {
        id: alarmInSlot
        DatePickerAlarmPopupView {
            todoModel: window.slotTodo
            control: popupStore.control
        }
    }

    // The home screen's popup container: a tap on the dimming closes it.
    Component {
        id: presented
        PresentModifier {
            id: modifier
            anchors.fill: parent
            presentType: PresentModifier.PresentType.Popup
            needsDismissOnBackgroundTap: true
            isShowing: true
            onDismissRequested: modifier.isShowing = false
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }

    TestCase {
        id: test
        name: "WheelPopups"
        when: windowShown

        property WheelDriver driver: WheelDriver { test: test }

        function spy(target, signalName) {
            return createTemporaryObject(signalSpy, window, {"target": target, "signalName": signalName})
        }

        function tap(item, name) {
            const button = findChild(item, name)
            verify(button, name)
            mouseClick(button)
        }

        function cleanup() {
            DatePickerAppearance.minuteInterval = 1
        }

        // Untouched, the alarm is the start value to the minute: 10:37:45 becomes 10:37.
        function test_alarmUntouchedStoresTheStartToTheMinute() {
            const todo = popupStore.seedToday("Alarm", 0, new Date(2024, 4, 7, 9, 0))
            const popup = createTemporaryObject(alarmPopup, window, {"todoModel": todo})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            compare(DatePickerAppearance.minuteInterval, 5)
            compare(findChild(popup, "minuteColumn").count, 12)
            tap(popup, "completeButton")
            completed.wait(5000)
            compare(popupStore.alarmOf("Alarm").getTime(), new Date(2024, 4, 7, 10, 37, 0).getTime())
        }

        function test_alarmAfterATurn() {
            const todo = popupStore.seedWithAlarm("Turned", new Date(2024, 4, 7, 9, 0), new Date(2024, 4, 9, 8, 20))
            const popup = createTemporaryObject(alarmPopup, window, {"todoModel": todo})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            driver.turn(findChild(popup, "minuteColumn"), 2)
            driver.turn(findChild(popup, "dayColumn"), -1)
            tap(popup, "completeButton")
            completed.wait(5000)
            compare(popupStore.alarmOf("Turned").getTime(), new Date(2024, 4, 8, 8, 30).getTime())
        }

        function test_alarmCancelAndBackdropStoreNothing() {
            const alarm = new Date(2024, 4, 9, 8, 20)
            const todo = popupStore.seedWithAlarm("Kept", new Date(2024, 4, 7, 9, 0), alarm)
            const popup = createTemporaryObject(alarmPopup, window, {"todoModel": todo})
            const cancelled = spy(popup, "cancel")
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            driver.turn(findChild(popup, "minuteColumn"), 3)
            tap(popup, "cancelButton")
            compare(cancelled.count, 1)

            window.slotTodo = todo
            const modifier = createTemporaryObject(presented, window, {"builder": alarmInSlot})
            tryVerify(() => modifier.contentItem !== null)
            waitForRendering(modifier)
            mouseClick(modifier, 10, 10)
            verify(!modifier.isShowing)
            wait(200)
            compare(completed.count, 0)
            compare(popupStore.alarmOf("Kept").getTime(), alarm.getTime())
        }

        function test_repeatEndUntouchedPassesTheTarget() {
            const target = new Date(2024, 5, 30, 14, 12, 9)
            const popup = createTemporaryObject(repeatEndPopup, window, {"targetDate": target})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            verify(!findChild(popup, "hourColumn").visible)
            tap(popup, "completeButton")
            compare(completed.count, 1)
            compare(completed.signalArguments[0][0].getTime(), target.getTime())
        }

        function test_repeatEndAfterATurn() {
            const popup = createTemporaryObject(repeatEndPopup, window, {"targetDate": new Date(2024, 5, 30, 14, 12)})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            driver.turn(findChild(popup, "dayColumn"), 2)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].getTime(), new Date(2024, 6, 2, 14, 12).getTime())
        }

        // The D-day wheel sets no minute step; a pick at any time of day is stored at 00:00.
        function test_ddaySetAndUnset() {
            DatePickerAppearance.minuteInterval = 1
            const todo = popupStore.seedSomedayWithDday("Dday", new Date(NaN))
            let popup = createTemporaryObject(ddayPopup, window, {"todoModel": todo})
            const confirmed = spy(popup, "confirm")
            waitForRendering(popup)
            compare(DatePickerAppearance.minuteInterval, 1)
            verify(!findChild(popup, "unsetButton").visible)
            driver.turn(findChild(popup, "dayColumn"), 3)
            tap(popup, "completeButton")
            confirmed.wait(5000)
            compare(popupStore.ddayOf("Dday").getTime(), new Date(2024, 4, 10, 0, 0).getTime())

            popup.destroy()
            popup = createTemporaryObject(ddayPopup, window, {"todoModel": popupStore.find("Dday")})
            const deleted = spy(popup, "deleted")
            waitForRendering(popup)
            tap(popup, "unsetButton")
            deleted.wait(5000)
            verify(isNaN(popupStore.ddayOf("Dday").getTime()))
        }

        function test_breifUntouchedPassesTheStart() {
            const start = new Date(2024, 4, 1, 21, 3, 17)
            const popup = createTemporaryObject(breifPopup, window, {"startDate": start})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            compare(DatePickerAppearance.minuteInterval, 5)
            verify(!findChild(popup, "dayColumn").visible)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].getTime(), start.getTime())
        }

        function test_breifAfterATurnKeepsTheDay() {
            const popup = createTemporaryObject(breifPopup, window, {"startDate": new Date(2024, 4, 1, 21, 3, 17)})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            driver.turn(findChild(popup, "hourColumn"), -3)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].getTime(), new Date(2024, 4, 1, 18, 5).getTime())
        }

        // The character group ends at the card's top edge, however long its text.
        function test_breifCharacterStandsOnTheCard_data() {
            return [{"tag": "short", "text": "Hi"},
                    {"tag": "long", "text": "A long description that wraps over several lines above the card. ".repeat(3)}]
        }
        function test_breifCharacterStandsOnTheCard(data) {
            const popup = createTemporaryObject(breifPopup, window, {"startDate": new Date(2024, 4, 1, 8, 0),
                                                                     "description": data.text})
            waitForRendering(popup)
            const group = findChild(popup, "characterGroup")
            const card = findChild(popup, "card")
            fuzzyCompare(group.mapToItem(popup, 0, group.height).y, card.mapToItem(popup, 0, 0).y, 0.5)
            verify(group.height >= 70 + 16)
            compare(popup.height, card.height)
        }
    }
}
