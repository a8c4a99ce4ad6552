import QtQuick
import QtTest
import ZorimApp
import "../../Common/qml" as Common

// The date select over a real store, driven by taps: arrows, days, confirm.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: sheetComponent
        DateSelectView {
            width: root.width
            notification: sheet.notification
            userDefaults: sheet.userDefaults
        }
    }

    SignalSpy {
        id: confirmed
        signalName: "confirmed"
    }

    Common.TabWalk {
        id: tabs
        test: testCase
        window: root
    }

    TestCase {
        id: testCase
        name: "DateSelectView"
        when: windowShown

        property var view: null

        function open(todo) {
            view = createTemporaryObject(sheetComponent, root)
            view.open(todo)
            confirmed.target = view
            confirmed.clear()
            waitForRendering(view)
        }

        function item(name) {
            const found = findChild(view, name)
            verify(found, name)
            return found
        }

        function tap(target) {
            const point = target.mapToItem(root, target.width / 2, target.height / 2)
            mouseClick(root, point.x, point.y)
        }

        // The grid's item for that day of the shown month.
        function dayItem(day) {
            for (let week = 0; week < 6; ++week) {
                for (let weekday = 0; weekday < 7; ++weekday) {
                    const found = findChild(view, "day" + week + "_" + weekday)
                    if (found.day.isCurrentMonth && found.day.day === day)
                        return found
                }
            }
            fail("no day " + day)
        }

        function cleanup() {
            sheet.setMondayStart(false)
            sheet.setTimeZone("Europe/Berlin")
        }

        // The keys start at the first control, as the sheet's presenter gives them to it.
        function test_tabReachesEveryControlInReadingOrder() {
            open(sheet.seed("today", "Stops", 0, new Date(2026, 2, 18, 14, 0)))
            view.forceActiveFocus()
            compare(tabs.focusedName, "Previous month")
            const stops = ["Next month", "Wednesday, March 18, 2026", "Confirm", "Previous month"]
            compare(tabs.walk(Qt.Key_Tab, stops.length), stops)
            compare(tabs.walk(Qt.Key_Backtab, stops.length), ["Confirm", "Wednesday, March 18, 2026", "Next month", "Previous month"])
        }

        // The grid's arrows step the picked day, into the next or last month too; Space or
        // Return there picks it as a tap does, and only Confirm moves the to-do. The sheet keeps
        // its layout while the grid has the keys.
        function test_arrowsAndReturnChooseADay_data() {
            return [
                { tag: "right", keys: [Qt.Key_Right], choose: Qt.Key_Return, day: new Date(2026, 2, 19), title: "March 2026", name: "Thursday, March 19, 2026" },
                { tag: "up and left", keys: [Qt.Key_Up, Qt.Key_Left], choose: Qt.Key_Space, day: new Date(2026, 2, 10), title: "March 2026", name: "Tuesday, March 10, 2026" },
                { tag: "down into April", keys: [Qt.Key_Down, Qt.Key_Down], choose: Qt.Key_Return, day: new Date(2026, 3, 1), title: "April 2026", name: "Wednesday, April 1, 2026" },
                { tag: "back into February", keys: [Qt.Key_Up, Qt.Key_Up, Qt.Key_Up], choose: Qt.Key_Enter, day: new Date(2026, 1, 25), title: "February 2026", name: "Wednesday, February 25, 2026" }
            ]
        }
        function test_arrowsAndReturnChooseADay(data) {
            const text = "Arrows " + data.tag
            open(sheet.seed("today", text, 0, new Date(2026, 2, 18, 14, 0)))
            const grid = item("grid")
            const confirmButton = item("confirmButton")
            const layout = () => [view.implicitHeight, view.mapToItem(root, 0, 0).y, grid.height,
                                  item("week0").mapToItem(view, 0, 0).y, item("week5").mapToItem(view, 0, 0).y,
                                  confirmButton.mapToItem(view, 0, 0).y]
            const before = layout()
            view.forceActiveFocus()
            tabs.reach("Wednesday, March 18, 2026")
            // Laid out again, as the next frame shows it.
            waitForRendering(view)
            compare(layout(), before)
            for (const key of data.keys)
                keyClick(key)
            compare(item("monthTitle").text, data.title)
            verify(dayItem(data.day.getDate()).isSelected)
            compare(tabs.focusedName, data.name)
            keyClick(data.choose)
            compare(tabs.focusedName, data.name)
            verify(dayItem(data.day.getDate()).isSelected)
            wait(100) // no move follows
            compare(confirmed.count, 0)
            compare(sheet.day(new Date(2026, 2, 18)), [text])
            verify(confirmButton.mapToItem(view, 0, 0).y >= grid.mapToItem(view, 0, grid.height).y)

            compare(tabs.walk(Qt.Key_Tab, 1), ["Confirm"])
            keyClick(Qt.Key_Return)
            tryCompare(confirmed, "count", 1)
            compare(sheet.day(data.day), [text])
        }

        function test_opensOnTheTodosMonthWithItsDayPicked() {
            open(sheet.seed("today", "Opened", 0, new Date(2026, 2, 18, 14, 0)))
            compare(item("monthTitle").text, "March 2026")
            verify(dayItem(18).isSelected)
            verify(!dayItem(17).isSelected)
        }

        function test_neighbourDaysAreHiddenAndInert() {
            open(sheet.seed("today", "Neighbours", 0, new Date(2026, 2, 18, 14, 0)))
            // March 2026 ends on a Tuesday: the last row holds April's days.
            const april = item("day5_6")
            verify(!april.day.isCurrentMonth)
            compare(april.opacity, 0)
            verify(!april.enabled)
            tap(april)
            compare(sheet.localText(view.viewModel.selectedDate), "2026-03-18 14:00")
        }

        function test_twelveStepsBackFromJanuary() {
            open(sheet.seed("today", "Steps", 0, new Date(2026, 0, 15, 9, 0)))
            compare(item("monthTitle").text, "January 2026")
            for (let i = 0; i < 12; ++i)
                tap(item("prevButton"))
            compare(item("monthTitle").text, "January 2025")
            tap(item("nextButton"))
            compare(item("monthTitle").text, "February 2025")
        }

        // One notch a month, down on and up back, and a drag of a third of the grid's width;
        // a shorter drag turns nothing and picks no day.
        function test_theWheelAndADragTurnMonths() {
            open(sheet.seed("today", "Paged", 0, new Date(2026, 2, 18, 14, 0)))
            const grid = item("grid")
            const y = grid.height / 2
            mouseWheel(grid, grid.width / 2, y, 0, -120)
            compare(item("monthTitle").text, "April 2026")
            mouseWheel(grid, grid.width / 2, y, 0, 120)
            mouseWheel(grid, grid.width / 2, y, 0, 120)
            compare(item("monthTitle").text, "February 2026")
            // Half a notch and another half, as a touchpad turns.
            mouseWheel(grid, grid.width / 2, y, 0, -60)
            compare(item("monthTitle").text, "February 2026")
            mouseWheel(grid, grid.width / 2, y, 0, -60)
            compare(item("monthTitle").text, "March 2026")

            const third = Math.ceil(grid.width / 3) + 2
            const shortDrag = grid.width / 5
            for (const step of [{ dx: -third, month: "April 2026" }, { dx: third, month: "March 2026" },
                                { dx: -shortDrag, month: "March 2026" }]) {
                const x = step.dx < 0 ? grid.width * 0.8 : grid.width * 0.2
                mousePress(grid, x, y)
                for (let i = 1; i <= 10; ++i)
                    mouseMove(grid, x + step.dx * i / 10, y, 20, Qt.LeftButton)
                mouseRelease(grid, x + step.dx, y, Qt.LeftButton, Qt.NoModifier, 20)
                compare(item("monthTitle").text, step.month)
            }
            compare(sheet.localText(view.viewModel.selectedDate), "2026-03-18 14:00")
        }

        function test_mondayStart() {
            sheet.setMondayStart(true)
            open(sheet.seed("today", "Monday", 0, new Date(2026, 2, 18, 9, 0)))
            compare(item("day0_0").day.weekDay, 1) // Monday
            compare(item("day0_6").day.weekDay, 0) // Sunday
        }

        function test_confirmStoresThePickedDaysFirstMoment() {
            sheet.seed("today", "Stays", 0, new Date(2026, 2, 18, 9, 0))
            sheet.seed("today", "Target", 0, new Date(2026, 2, 24, 9, 0))
            open(sheet.seed("today", "Moves", 1, new Date(2026, 2, 18, 14, 0)))
            tap(dayItem(24))
            verify(dayItem(24).isSelected)
            tap(item("confirmButton"))
            tryCompare(confirmed, "count", 1)
            compare(sheet.localText(sheet.stored("Moves").date), "2026-03-24 00:00")
            compare(confirmed.signalArguments[0][0].todo, "Moves")
            compare(sheet.day(new Date(2026, 2, 24)), ["Target", "Moves"])
            compare(sheet.day(new Date(2026, 2, 18)), ["Stays"])
        }

        // 11 September 2022 began at 01:00 in Santiago: the clocks skipped midnight.
        function test_confirmOnADayWithoutMidnight() {
            sheet.setTimeZone("America/Santiago")
            open(sheet.seed("today", "Santiago", 0, new Date(2022, 8, 10, 12, 0)))
            tap(dayItem(11))
            tap(item("confirmButton"))
            tryCompare(confirmed, "count", 1)
            compare(sheet.localText(sheet.stored("Santiago").date), "2022-09-11 01:00")
        }
    }
}
