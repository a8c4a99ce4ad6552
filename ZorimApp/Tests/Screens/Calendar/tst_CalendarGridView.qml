import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 400

    TestCase {
        id: testCase
        name: "CalendarGridView"
        when: windowShown

        Component {
            id: gridComponent
            CalendarGridView {
                width: 358
                viewModel: testSupport.viewModel
                calendarControl: testSupport.calendarControl
            }
        }

        function rows(grid) {
            const found = []
            for (let i = 0; i < grid.children.length; ++i) {
                if (grid.children[i].objectName === "weekRow")
                    found.push(grid.children[i])
            }
            return found
        }
        function cells(row) {
            const found = []
            for (let i = 0; i < row.children.length; ++i) {
                const cell = findChild(row.children[i], "dayCell")
                if (cell)
                    found.push(cell)
            }
            return found
        }

        function cleanup() {
            testSupport.showWeek()
        }

        function test_anEmptyListDrawsAnEmptyPage() {
            const grid = createTemporaryObject(gridComponent, root, { weekModels: [] })
            compare(rows(grid).length, 0)
            compare(grid.height, 0)
        }

        function test_theWeekStripIsOneRowOfSevenDays() {
            const page = testSupport.viewModel.monthModels[1]
            const grid = createTemporaryObject(gridComponent, root, { weekModels: page.weekModels })
            waitForRendering(grid)
            compare(rows(grid).length, 1)
            const days = cells(rows(grid)[0])
            compare(days.length, 7)
            for (let i = 0; i < 7; ++i)
                compare(days[i].model.day, 12 + i)
            compare(grid.height, 54)
        }

        // May 2024 begins on a Wednesday and fills five rows; each row and its spacing take 62.
        function test_aMonthPageDrawsItsRowsInOrder() {
            testSupport.showMonth()
            const page = testSupport.viewModel.monthModels[1]
            const grid = createTemporaryObject(gridComponent, root, { weekModels: page.weekModels })
            waitForRendering(grid)
            const drawn = rows(grid)
            compare(drawn.length, 5)
            for (let r = 0; r < 5; ++r) {
                compare(drawn[r].y, r * 62)
                const days = cells(drawn[r])
                compare(days.length, 7)
                compare(days[0].model.day, page.weekModels[r].dayModels[0].day)
                fuzzyCompare(days[6].parent.x + days[6].parent.width, grid.width, 0.01)
            }
            compare(cells(drawn[0])[0].model.day, 28)
            compare(grid.height, 5 * 62 - 8)
        }
    }
}
