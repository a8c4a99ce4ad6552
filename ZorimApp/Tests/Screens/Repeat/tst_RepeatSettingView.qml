import QtQuick
import QtTest
import ZorimApp
import "../../Common/qml" as Common

// The repeat screen driven by taps: rows, chips, the end-date row and confirm.
Item {
    id: root
    width: 390
    height: 844

    Common.TabWalk {
        id: tabs
        test: testCase
        window: root
    }

    TestCase {
        id: testCase
        name: "RepeatSettingView"
        when: windowShown

        Component {
            id: screen
            RepeatSettingView {
                width: 390
                control: testSupport.control
            }
        }

        function open(kind, weekdays) {
            const view = createTemporaryObject(screen, root, { "todoModel": testSupport.todo(kind, weekdays || []) })
            verify(view)
            view.height = view.implicitHeight
            testSupport.clearBusLog()
            return view
        }

        function child(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        // A tap on the empty middle of a row, away from its text and check mark.
        function tapRow(view, index) {
            const row = child(view, "optionRow" + index)
            mouseClick(row, row.width / 2, row.height / 2)
        }

        function test_rowsSelectOnTheirEmptyMiddle_data() {
            return [
                { tag: "every day", row: 1, kind: RepeatSettingViewModel.RepeatKind.everyday },
                { tag: "weekdays", row: 2, kind: RepeatSettingViewModel.RepeatKind.custom },
                { tag: "back to none", row: 0, kind: RepeatSettingViewModel.RepeatKind.none }
            ]
        }
        function test_rowsSelectOnTheirEmptyMiddle(data) {
            const view = open("everyday")
            tapRow(view, data.row)
            compare(view.viewModel.repeatType, data.kind)
            for (let index = 0; index < 3; ++index)
                compare(child(child(view, "optionRow" + index), "check").visible, index === data.row)
        }

        // Chips show and take taps only for weekdays; the end-date row shows unless none.
        function test_chipsAndEndDateFollowTheKind() {
            const view = open("")
            const chips = child(view, "weekdayChips")
            const endDate = child(view, "endDateRow")
            compare(chips.visible, false)
            compare(endDate.visible, false)

            tapRow(view, 1)
            tryCompare(endDate, "y", endDate.restY)
            compare(chips.visible, false)
            const chip = child(view, "weekdayChip1")
            mouseClick(view, chips.x + chip.x + chip.width / 2, child(view, "weekdayArea").y + chips.y + chip.height / 2)
            compare(view.viewModel.weekdays, [])

            tapRow(view, 2)
            tryCompare(chips, "opacity", 1)
            mouseClick(chip)
            mouseClick(child(view, "weekdayChip5"))
            compare(view.viewModel.weekdays, [1, 5])
            tryCompare(chip, "color", Colors.zorimPink)
            mouseClick(chip)
            compare(view.viewModel.weekdays, [5])
            tryCompare(chip, "color", Colors.gray200)

            tapRow(view, 0)
            tryCompare(endDate, "visible", false)
            tryCompare(chips, "visible", false)
        }

        function test_sameHeightForEveryKind() {
            const heights = [open("").implicitHeight, open("none").implicitHeight, open("everyday").implicitHeight,
                             open("custom", [1, 3]).implicitHeight]
            for (const height of heights)
                compare(height, heights[0])
            verify(heights[0] > 56 + 58 + 134)
        }

        function test_opensWithTheRule() {
            const view = open("custom", [3, 1])
            compare(view.viewModel.repeatType, RepeatSettingViewModel.RepeatKind.custom)
            compare(view.viewModel.weekdays, [3, 1])
            compare(child(view, "endDateText").text, "Until 2024.06.15")
            tryCompare(child(view, "weekdayChip3"), "color", Colors.zorimPink)
        }

        function test_confirmWithoutRuleDismisses() {
            const view = open("")
            mouseClick(child(view, "confirmButton"))
            compare(testSupport.busLog, ["dismiss:repeatSetting(R)"])
        }

        // A new rule on weekdays with none chosen would never repeat: confirm takes it only once
        // a day is chosen, by tap or by keys.
        function test_aNewWeekdayRuleWaitsForADay_data() {
            return [{ tag: "tap" }, { tag: "keys" }]
        }
        function test_aNewWeekdayRuleWaitsForADay(data) {
            const view = open("")
            tapRow(view, 2)
            tryCompare(child(view, "weekdayChips"), "opacity", 1)
            const confirm = child(view, "confirmButton")
            verify(!Qt.colorEqual(confirm.color, Colors.zorimPink), "confirm looks available")
            if (data.tag === "tap") {
                mouseClick(confirm)
            } else {
                view.forceActiveFocus()
                keyClick(Qt.Key_Return)
            }
            compare(testSupport.busLog, [])
            mouseClick(child(view, "weekdayChip3"))
            tryCompare(confirm, "color", Colors.zorimPink)
            if (data.tag === "tap") {
                mouseClick(confirm)
            } else {
                tabs.reach(confirm.text)
                keyClick(Qt.Key_Return)
            }
            // Written and closed; the screen has no store here to write into.
            verify(testSupport.busLog.includes("dismiss:repeatSetting(R)"), testSupport.busLog.join())
        }

        function test_changedRuleAsksForThePopup() {
            const view = open("everyday")
            tapRow(view, 2)
            mouseClick(child(view, "confirmButton"))
            compare(testSupport.busLog, ["present:repeatModifyPopup"])
        }

        // The keys start at confirm, as the sheet's presenter gives them to the screen.
        function test_tabReachesEveryControlInReadingOrder_data() {
            const weekdays = [0, 1, 2, 3, 4, 5, 6].map(day => CalendarWeekdays.label(day))
            return [
                { tag: "none", kind: "", stops: ["Don't repeat", "Every day", "On weekdays", "Done"] },
                { tag: "every day", kind: "everyday", stops: ["Don't repeat", "Every day", "On weekdays", "Ends", "Done"] },
                { tag: "weekdays", kind: "custom", stops: ["Don't repeat", "Every day", "On weekdays"].concat(weekdays, ["Ends", "Done"]) }
            ]
        }
        function test_tabReachesEveryControlInReadingOrder(data) {
            const view = open(data.kind, data.kind === "custom" ? [1] : [])
            tryCompare(child(view, "endDateRow"), "visible", data.kind !== "")
            tryCompare(child(view, "weekdayChips"), "visible", data.kind === "custom")
            view.forceActiveFocus()
            compare(tabs.focusedName, "Done")
            compare(tabs.walk(Qt.Key_Tab, data.stops.length), data.stops)
            const back = data.stops.slice(0, -1).reverse().concat(["Done"])
            compare(tabs.walk(Qt.Key_Backtab, data.stops.length), back)
        }

        // A rule set with the keys alone: a kind, two weekdays, then Done.
        function test_keysSetARepeat() {
            const view = open("")
            view.forceActiveFocus()
            tabs.reach("Every day")
            keyClick(Qt.Key_Space)
            compare(view.viewModel.repeatType, RepeatSettingViewModel.RepeatKind.everyday)
            tabs.reach("On weekdays")
            keyClick(Qt.Key_Return)
            compare(view.viewModel.repeatType, RepeatSettingViewModel.RepeatKind.custom)
            tryCompare(child(view, "weekdayChips"), "visible", true)
            tabs.reach(CalendarWeekdays.label(1))
            keyClick(Qt.Key_Space)
            tabs.reach(CalendarWeekdays.label(3))
            keyClick(Qt.Key_Return)
            compare(view.viewModel.weekdays, [1, 3])
            tabs.reach("Done")
            keyClick(Qt.Key_Return)
            verify(testSupport.busLog.indexOf("dismiss:repeatSetting(R)") >= 0, testSupport.busLog)
        }

        function test_endDateRowOpensTheWheel() {
            const view = open("everyday")
            const endDate = child(view, "endDateRow")
            tryCompare(endDate, "y", endDate.restY)
            mouseClick(endDate)
            compare(testSupport.busLog, ["present:datePickerRepeatPopup(R)"])
        }
    }
}
