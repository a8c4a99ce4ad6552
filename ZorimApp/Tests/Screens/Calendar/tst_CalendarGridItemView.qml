import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 200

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
                { tag: "past day with two open", day: 13, red: false, tint: Colors.gray400, count: "2", check: false },
                { tag: "past day with two open, red on", day: 13, red: true, tint: Colors.vembaRed, count: "2", check: false },
                { tag: "past day all done", day: 14, red: true, tint: Colors.zorimGreen, count: "", check: true },
                { tag: "today, selected", day: 15, red: true, tint: Colors.gray900, count: "", check: false },
                { tag: "future day with one open", day: 16, red: true, tint: Colors.gray400, count: "1", check: false },
                { tag: "day without to-dos", day: 12, red: true, tint: Colors.gray400, count: "", check: false },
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
    }
}
