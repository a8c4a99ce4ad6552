import QtQuick
import QtTest
import ZorimApp
import "../../Common/qml" as Common

Item {
    id: root
    width: 390
    height: 200

    Common.Contrast {
        id: contrast
    }

    TestCase {
        id: testCase
        name: "CalendarGridItemView"
        when: windowShown

        property bool usesRedColor: false

        Component {
            id: cellComponent
            CalendarGridItemView {
                viewModel: testSupport.viewModel
                calendarControl: testSupport.calendarControl
                usesRedColor: testCase.usesRedColor
            }
        }

        SignalSpy {
            id: selections
            target: testSupport.calendarControl
            signalName: "selectedDate"
        }

        // The shown week runs from Sunday 12 to Saturday 18 May 2024; today is Wednesday 15.
        function dayOfShownWeek(day) {
            return testSupport.viewModel.monthModels[1].weekModels[0].dayModels[day - 12]
        }
        function cellOf(model) {
            const cell = createTemporaryObject(cellComponent, root, { model: model })
            verify(cell)
            waitForRendering(cell)
            return cell
        }
        function at(day, hour) {
            const date = dayOfShownWeek(day).asDate
            return new Date(date.getTime() + hour * 3600 * 1000)
        }

        function init() {
            testCase.usesRedColor = false
            testSupport.showWeek()
            testSupport.publish([
                { date: at(13, 9), completed: false },
                { date: at(13, 10), completed: false },
                { date: at(13, 11), completed: true },
                { date: at(14, 9), completed: true },
                { date: at(16, 9), completed: false },
                { date: undefined, completed: false },
            ])
            selections.clear()
        }

        function test_marks_data() {
            return [
                { tag: "past day with two open", day: 13, red: false, tint: Colors.gray400, count: "2", check: false, heard: ["open 2"] },
                { tag: "past day with two open, red on", day: 13, red: true, tint: Colors.vembaRed, count: "2", check: false, heard: ["open 2"] },
                { tag: "past day all done", day: 14, red: true, tint: Colors.zorimGreen, count: "", check: true, heard: ["done"] },
                { tag: "today, selected", day: 15, red: true, tint: Colors.gray900, count: "", check: false, heard: ["today", "selected"] },
                { tag: "future day with one open", day: 16, red: true, tint: Colors.gray400, count: "1", check: false, heard: ["open 1"] },
                { tag: "day without to-dos", day: 12, red: true, tint: Colors.gray400, count: "", check: false, heard: [] },
            ]
        }
        function test_marks(data) {
            testCase.usesRedColor = data.red
            const cell = cellOf(dayOfShownWeek(data.day))
            verify(Qt.colorEqual(findChild(cell, "shape").fillColor, data.tint), "tint")
            const count = findChild(cell, "countText")
            compare(count.visible, data.count !== "")
            if (data.count !== "")
                compare(count.text, data.count)
            compare(findChild(cell, "checkImage").visible, data.check)
            compare(findChild(cell, "todayText").opacity, data.day === 15 ? 1 : 0)
            compare(findChild(cell, "dayText").text, String(data.day))
            // A screen reader hears what the mark shows.
            const words = data.heard.map(part => part === "today" ? Localization.localized("calendar_today")
                : part === "selected" ? Localization.localized("a11y_calendar_day_selected")
                : part === "done" ? Localization.localized("a11y_calendar_day_done")
                : Localization.localizedFormat("a11y_calendar_day_open", [part.split(" ")[1]]))
            compare(cell.Accessible.description, words.join(", "))
        }

        function test_redOffRecoloursWithoutARead() {
            testCase.usesRedColor = true
            const cell = cellOf(dayOfShownWeek(13))
            verify(Qt.colorEqual(findChild(cell, "shape").fillColor, Colors.vembaRed))
            testCase.usesRedColor = false
            tryVerify(() => Qt.colorEqual(findChild(cell, "shape").fillColor, Colors.gray400), 3000)
        }

        function test_aTapPublishesTheDaysStart() {
            const model = dayOfShownWeek(17)
            const cell = cellOf(model)
            mouseClick(cell)
            compare(selections.count, 1)
            compare(selections.signalArguments[0][0].getTime(), model.asDate.getTime())
        }

        function test_aNeighbouringMonthDayTakesNoTap() {
            testSupport.showMonth()
            // May 2024 begins on a Wednesday: its first row starts with 28 April.
            const model = testSupport.viewModel.monthModels[1].weekModels[0].dayModels[0]
            compare(model.day, 28)
            const cell = cellOf(model)
            compare(findChild(cell, "dayText").opacity, 0)
            compare(findChild(cell, "shape").opacity, 0)
            mouseClick(cell)
            compare(selections.count, 0)
        }

        // In the week strip and in the month view; today (the 15th) is the selected day.
        function test_everyTextReadsOnWhatItIsDrawnOn_data() {
            const states = [
                { tag: "past day with two open", day: 13, red: false, tint: Colors.gray400 },
                { tag: "past day with two open, red on", day: 13, red: true, tint: Colors.vembaRed },
                { tag: "past day all done", day: 14, red: true, tint: Colors.zorimGreen },
                { tag: "today, selected, one open", day: 15, red: true, tint: Colors.gray900 },
                { tag: "future day with one open", day: 16, red: true, tint: Colors.gray400 },
                { tag: "day without to-dos", day: 12, red: true, tint: Colors.gray400 },
            ]
            const rows = []
            for (const state of states)
                rows.push(Object.assign({}, state, { tag: "week: " + state.tag, month: false }))
            for (const state of states)
                rows.push(Object.assign({}, state, { tag: "month: " + state.tag, month: true }))
            // A day of the month before, whose mark the month view hides and whose count it draws.
            rows.push({ tag: "month: day of April with one open", day: 29, month: true, red: true, tint: Colors.vembaRed })
            return rows
        }
        function test_everyTextReadsOnWhatItIsDrawnOn(data) {
            testCase.usesRedColor = data.red
            testSupport.publish([
                { date: at(13, 9), completed: false },
                { date: at(13, 10), completed: false },
                { date: at(14, 9), completed: true },
                { date: at(15, 9), completed: false },
                { date: at(16, 9), completed: false },
                { date: new Date(2024, 3, 29, 9), completed: false },
            ])
            if (data.month)
                testSupport.showMonth()
            let model = null
            const weeks = testSupport.viewModel.monthModels[1].weekModels
            for (let w = 0; w < weeks.length && !model; ++w) {
                const days = weeks[w].dayModels
                for (let d = 0; d < days.length && !model; ++d) {
                    if (days[d].day === data.day)
                        model = days[d]
                }
            }
            const cell = cellOf(model)
            const shape = findChild(cell, "shape")
            tryVerify(() => Qt.colorEqual(shape.fillColor, data.tint), 3000, "tint")
            const page = Colors.white
            const checked = []
            for (const name of ["dayText", "todayText", "countText"]) {
                const text = findChild(cell, name)
                if (!text.visible || text.opacity === 0)
                    continue
                const background = name === "countText" && shape.opacity > 0 ? shape.fillColor : page
                const ratio = contrast.ratio(text.color, background)
                verify(ratio >= 4.5, name + " " + text.color + " on " + background + ": " + ratio.toFixed(2))
                checked.push(name)
            }
            verify(checked.indexOf("dayText") >= 0 || data.day === 29)
        }
    }
}
