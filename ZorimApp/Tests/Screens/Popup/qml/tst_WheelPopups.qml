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
        id: briefPopup
        BriefPopupView {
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

        // A to-do of 7 May whose repeat rule the end-date popup picks the end of.
        function repeated() {
            return popupStore.seedToday("Repeated", 0, new Date(2024, 4, 7, 9, 0))
        }

        // Each wheel popup, made as its host makes it, and the start of each of its columns:
        // the day, or the hour and the index of the minute row.
        function wheelPopup(name) {
            switch (name) {
            case "alarm":
                return createTemporaryObject(alarmPopup, window, {"todoModel": popupStore.seedWithAlarm(
                    "Alarm wheel", new Date(2024, 4, 7, 9, 0), new Date(2024, 4, 9, 8, 20))})
            case "repeat end":
                return createTemporaryObject(repeatEndPopup, window, {"todoModel": repeated(),
                                                                      "targetDate": new Date(2024, 5, 30, 14, 12)})
            case "dday":
                return createTemporaryObject(ddayPopup, window, {"todoModel": popupStore.seedSomedayWithDday(
                    "Dday wheel", new Date(2024, 4, 20))})
            default:
                return createTemporaryObject(briefPopup, window, {"startDate": new Date(2024, 4, 1, 21, 0)})
            }
        }

        function startOf(name, column) {
            const starts = {"alarm": {"dayColumn": new Date(2024, 4, 9), "hourColumn": 8, "minuteColumn": 4},
                            "repeat end": {"dayColumn": new Date(2024, 5, 30)},
                            "dday": {"dayColumn": new Date(2024, 4, 20)},
                            "brief": {"hourColumn": 21, "minuteColumn": 0}}
            return starts[name][column]
        }

        // The wheel's value agrees with `rows` rows turned on `column` from its start.
        function compareTurned(popup, name, column, rows) {
            const date = findChild(popup, "wheel").item.date
            const start = startOf(name, column)
            if (column === "dayColumn") {
                const day = new Date(start)
                day.setDate(day.getDate() + rows)
                compare(date.toDateString(), day.toDateString())
            } else if (column === "hourColumn") {
                compare(date.getHours(), ((start + rows) % 24 + 24) % 24)
            } else {
                compare(date.getMinutes(), ((start + rows) % 12 + 12) % 12 * 5)
            }
        }

        // Every column of every wheel follows a drag pressed on any of its rows, however
        // long and quick, turns one row per wheel notch and per Up or Down, and selects a
        // clicked row.
        function test_everyColumnTurnsEveryWay_data() {
            const columns = [["alarm", "dayColumn"], ["alarm", "hourColumn"], ["alarm", "minuteColumn"],
                             ["repeat end", "dayColumn"], ["dday", "dayColumn"],
                             ["brief", "hourColumn"], ["brief", "minuteColumn"]]
            const ways = [
                {"way": "drag on the selected row", "rows": 3, "turn": (d, c) => d.turn(c, 3, 0)},
                {"way": "drag on the top row", "rows": 2, "turn": (d, c) => d.turn(c, 2, -2)},
                {"way": "drag down on a lower row", "rows": -2, "turn": (d, c) => d.turn(c, -2, 1)},
                {"way": "long drag past the column", "rows": 9, "turn": (d, c) => d.turn(c, 9, 2)},
                {"way": "quick drag", "rows": 4, "turn": (d, c) => d.flick(c, 4, 1)},
                {"way": "one notch", "rows": 1, "turn": (d, c) => d.notches(c, 1)},
                {"way": "three notches back", "rows": -3, "turn": (d, c) => d.notches(c, -3)},
                {"way": "Down twice", "rows": 2, "turn": (d, c) => d.keys(c, 2)},
                {"way": "Up", "rows": -1, "turn": (d, c) => d.keys(c, -1)},
                {"way": "click above", "rows": -1, "turn": (d, c) => d.clickRow(c, -1)},
                {"way": "click two below", "rows": 2, "turn": (d, c) => d.clickRow(c, 2)}
            ]
            const rows = []
            for (const [popup, column] of columns) {
                for (const way of ways)
                    rows.push({"tag": popup + " " + column + ", " + way.way, "popup": popup, "column": column,
                               "rows": way.rows, "turn": way.turn})
            }
            return rows
        }
        function test_everyColumnTurnsEveryWay(data) {
            const popup = wheelPopup(data.popup)
            waitForRendering(popup)
            data.turn(driver, findChild(popup, data.column))
            compareTurned(popup, data.popup, data.column, data.rows)
        }

        // Many quick notches: each is one row, never two.
        function test_eachNotchIsOneRow() {
            const popup = wheelPopup("dday")
            waitForRendering(popup)
            driver.notches(findChild(popup, "dayColumn"), 59)
            compareTurned(popup, "dday", "dayColumn", 59)
        }

        // A touchpad turns a row for each row's height of pixels, whatever their split.
        function test_touchpadPixelsTurnInProportion_data() {
            return [{"tag": "down, in small steps", "pixels": -9, "events": 10, "rows": 2},
                    {"tag": "down, a row and a half at once", "pixels": -54, "events": 1, "rows": 1},
                    {"tag": "up, three rows", "pixels": 12, "events": 9, "rows": -3}]
        }
        function test_touchpadPixelsTurnInProportion(data) {
            const popup = wheelPopup("alarm")
            waitForRendering(popup)
            const column = findChild(popup, "hourColumn")
            for (let i = 0; i < data.events; ++i)
                pointerEvents.touchpadScroll(column, column.width / 2, column.height / 2, data.pixels)
            driver.settle(column)
            compareTurned(popup, "alarm", "hourColumn", data.rows)
        }

        // The first column has the keys once the wheel has them, as when its popup opens;
        // Tab moves them on.
        function test_keysTurnTheFocusedColumn() {
            const popup = wheelPopup("alarm")
            waitForRendering(popup)
            findChild(popup, "wheel").forceActiveFocus()
            tryVerify(() => findChild(popup, "dayColumn").activeFocus)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Tab)
            verify(findChild(popup, "hourColumn").activeFocus)
            keyClick(Qt.Key_Up)
            driver.settle(findChild(popup, "hourColumn"))
            compareTurned(popup, "alarm", "dayColumn", 1)
            compareTurned(popup, "alarm", "hourColumn", -1)
        }

        // The day column names the year of a day outside the current one.
        function test_theDayColumnNamesOtherYears() {
            const popup = wheelPopup("dday")
            waitForRendering(popup)
            const column = findChild(popup, "dayColumn")
            const labels = () => Array.from(column.children).filter(row => row.text !== undefined && row.visible).map(row => row.text)
            verify(!labels().some(label => label.includes("2024")), labels().join(" | "))
            driver.flick(column, 240, 2)
            verify(labels().some(label => label.includes("2025")), labels().join(" | "))
        }

        // The end of a repeat of a to-do of 7 May: the wheel goes back past the to-do's own
        // day, into the past.
        function test_repeatEndOffersDaysBeforeTheToDo_data() {
            return [{"tag": "dragged back", "turn": c => driver.turn(c, -8, -2)},
                    {"tag": "wheeled back", "turn": c => driver.notches(c, -9)},
                    {"tag": "keyed back", "turn": c => driver.keys(c, -6)}]
        }
        function test_repeatEndOffersDaysBeforeTheToDo(data) {
            const popup = createTemporaryObject(repeatEndPopup, window, {"todoModel": repeated(),
                                                                         "targetDate": new Date(2024, 4, 10, 14, 12)})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            data.turn(findChild(popup, "dayColumn"))
            tap(popup, "completeButton")
            const picked = completed.signalArguments[0][0]
            verify(picked < new Date(2024, 4, 7), picked.toString())
            compare(picked.getHours() * 60 + picked.getMinutes(), 14 * 60 + 12)
        }

        // Handed an end before the to-do's own day, the wheel starts there.
        function test_repeatEndStartsAtAnEarlierEnd() {
            const popup = createTemporaryObject(repeatEndPopup, window, {"todoModel": repeated(),
                                                                         "targetDate": new Date(2024, 4, 3, 14, 12)})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].toDateString(), new Date(2024, 4, 3).toDateString())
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
            wait(200) // nothing is written
            compare(completed.count, 0)
            compare(popupStore.alarmOf("Kept").getTime(), alarm.getTime())
        }

        function test_repeatEndUntouchedPassesTheTarget() {
            const target = new Date(2024, 5, 30, 14, 12, 9)
            const popup = createTemporaryObject(repeatEndPopup, window, {"todoModel": repeated(), "targetDate": target})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            verify(!findChild(popup, "hourColumn").visible)
            tap(popup, "completeButton")
            compare(completed.count, 1)
            compare(completed.signalArguments[0][0].getTime(), target.getTime())
        }

        function test_repeatEndAfterATurn() {
            const popup = createTemporaryObject(repeatEndPopup, window, {"todoModel": repeated(),
                                                                         "targetDate": new Date(2024, 5, 30, 14, 12)})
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

        function test_briefUntouchedPassesTheStart() {
            const start = new Date(2024, 4, 1, 21, 3, 17)
            const popup = createTemporaryObject(briefPopup, window, {"startDate": start})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            compare(DatePickerAppearance.minuteInterval, 5)
            verify(!findChild(popup, "dayColumn").visible)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].getTime(), start.getTime())
        }

        function test_briefAfterATurnKeepsTheDay() {
            const popup = createTemporaryObject(briefPopup, window, {"startDate": new Date(2024, 4, 1, 21, 3, 17)})
            const completed = spy(popup, "complete")
            waitForRendering(popup)
            driver.turn(findChild(popup, "hourColumn"), -3)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            tap(popup, "completeButton")
            compare(completed.signalArguments[0][0].getTime(), new Date(2024, 4, 1, 18, 5).getTime())
        }

        // The character group ends at the card's top edge, however long its text.
        function test_briefCharacterStandsOnTheCard_data() {
            return [{"tag": "short", "text": "Hi"},
                    {"tag": "long", "text": "A long description that wraps over several lines above the card. ".repeat(3)}]
        }
        function test_briefCharacterStandsOnTheCard(data) {
            const popup = createTemporaryObject(briefPopup, window, {"startDate": new Date(2024, 4, 1, 8, 0),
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
