import QtQuick
import QtTest
import ZorimApp
import "../../Common/qml" as Common

Item {
    id: root
    width: 390
    height: 600

    Component {
        id: viewComponent
        CalendarView {
            width: 390
            control: testSupport.control
            calendarControl: testSupport.calendarControl
            userDefaults: testSupport.userDefaults
        }
    }

    Common.TextFit {
        id: textFit
    }

    SignalSpy {
        id: selections
        target: testSupport.calendarControl
        signalName: "selectedDate"
    }

    SignalSpy {
        id: expansions
        target: testSupport.calendarControl
        signalName: "calendarExpanded"
    }

    TestCase {
        id: testCase
        name: "CalendarView"
        when: windowShown

        function createView() {
            const view = createTemporaryObject(viewComponent, root, { viewModel: testSupport.makeViewModel() })
            verify(view)
            waitForRendering(view)
            // The shown page is the middle one.
            fuzzyCompare(pager(view).contentX, pager(view).width, 0.5)
            return view
        }

        function pager(view) {
            return findChild(view, "pager")
        }

        // The first day of the shown page's first row.
        function firstShownDay(view) {
            return view.viewModel.monthModels[1].weekModels[0].dayModels[0].asDate
        }

        function dayAfter(date, days) {
            return new Date(date.getFullYear(), date.getMonth(), date.getDate() + days).toDateString()
        }

        function shownMonth(view) {
            const date = view.viewModel.currentDate
            return date.getFullYear() * 12 + date.getMonth()
        }

        // A drag across the pager's middle by dx, in steps `stepDelay` ms apart, held still for
        // `hold` ms before the release; then the pager settles.
        function drag(view, dx, steps, stepDelay, hold) {
            const area = pager(view)
            const y = area.height / 2
            const x = area.width / 2
            mousePress(area, x, y)
            for (let i = 1; i <= steps; ++i)
                mouseMove(area, x + dx * i / steps, y, stepDelay, Qt.LeftButton)
            if (hold > 0) {
                wait(hold)
                mouseMove(area, x + dx, y, stepDelay, Qt.LeftButton)
            }
            mouseRelease(area, x + dx, y, Qt.LeftButton, Qt.NoModifier, stepDelay)
            tryCompare(area, "moving", false)
            fuzzyCompare(area.contentX, area.width, 0.5)
        }

        // Then the page stands at its new height, its rows laid out.
        function tapTypeButton(view, type) {
            mouseClick(findChild(view, "typeButton" + type))
            tryCompare(pager(view), "height", view.viewModel.currentWeekCount * 62)
            waitForRendering(view)
        }

        // The cells of a page: the shown one unless told.
        function dayCells(view, page = 1) {
            const grid = pager(view).itemAtIndex(page).children[0]
            const found = []
            for (let r = 0; r < grid.children.length; ++r) {
                const row = grid.children[r]
                if (row.objectName !== "weekRow")
                    continue
                for (let i = 0; i < row.children.length; ++i) {
                    const cell = findChild(row.children[i], "dayCell")
                    if (cell)
                        found.push(cell)
                }
            }
            return found
        }

        function init() {
            testSupport.preferLanguage("en")
            testSupport.setStartWithMonday(true)
            testSupport.setFillRedLastTodo(true)
            testSupport.publish([])
            testSupport.calendarControl.changeCalendarExpand(false)
            selections.clear()
            expansions.clear()
        }

        function test_swipes_data() {
            return [
                { tag: "drag past half a page to the next", dx: -230, steps: 10, delay: 20, hold: 0, pages: 1 },
                { tag: "drag past half a page to the previous", dx: 230, steps: 10, delay: 20, hold: 0, pages: -1 },
                { tag: "quick short flick to the next", dx: -100, steps: 4, delay: 8, hold: 0, pages: 1 },
                { tag: "quick short flick to the previous", dx: 100, steps: 4, delay: 8, hold: 0, pages: -1 },
                { tag: "slow short drag held before release snaps back", dx: -80, steps: 8, delay: 40, hold: 300,
                  pages: 0 },
                // A third of the grid's width (350 wide), held still before the release: in fine
                // steps as a mouse moves, and in coarse ones.
                { tag: "held drag of a third of the grid to the next", dx: -117, steps: 40, delay: 10, hold: 300,
                  pages: 1 },
                { tag: "held drag of a third of the grid to the previous", dx: 117, steps: 40, delay: 10,
                  hold: 300, pages: -1 },
                { tag: "held coarse drag of a third of the grid", dx: -117, steps: 10, delay: 30, hold: 300,
                  pages: 1 },
            ]
        }
        function test_swipes(data) {
            const view = createView()
            const before = firstShownDay(view)
            drag(view, data.dx, data.steps, data.delay, data.hold)
            compare(firstShownDay(view).toDateString(), dayAfter(before, 7 * data.pages))
            // The view model's pages and the pager's: the middle page is on screen.
            compare(pager(view).indexAt(pager(view).contentX + 10, 10), 1)
        }

        // One notch a page, down on and up back, in the week strip and in the month; the
        // list around the pager does not scroll.
        function test_theWheelTurnsAPageANotch() {
            const view = createView()
            const area = pager(view)
            const before = firstShownDay(view)
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            compare(firstShownDay(view).toDateString(), dayAfter(before, 7))
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            compare(firstShownDay(view).toDateString(), dayAfter(before, -7))

            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            const start = shownMonth(view)
            for (let i = 1; i <= 3; ++i) {
                mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
                compare(shownMonth(view), start + i)
            }
            mouseWheel(area, area.width / 2, area.height / 2, 0, 120)
            compare(shownMonth(view), start + 2)
            fuzzyCompare(area.contentX, area.width, 0.5)
            tryCompare(area, "height", view.viewModel.currentWeekCount * 62)
        }

        // A page turned to shows its days in the cells already built, and the marks read with it
        // show at once, where a selection fades.
        function test_aTurnedPageKeepsItsCellsAndShowsItsMarksAtOnce() {
            testSupport.publish([{ date: new Date(2024, 6, 10, 9), completed: true }])
            const view = createView()
            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            const area = pager(view)
            const may = dayCells(view)
            mouseWheel(area, area.width / 2, area.height / 2, 0, -120)
            // June 2024 with Monday first takes five rows, as May does.
            const june = dayCells(view)
            compare(june.length, may.length)
            verify(june.every((cell, i) => cell === may[i]))
            compare(june[0].model.asDate.toDateString(), new Date(2024, 4, 27).toDateString())

            // July is the page after: its marks come with the read that follows the turn.
            const tenth = dayCells(view, 2).find(cell => cell.model.day === 10 && cell.model.isCurrentMonth)
            tryCompare(tenth, "tint", CalendarViewModel.Complete)
            verify(Qt.colorEqual(findChild(tenth, "shape").fillColor, Colors.zorimGreen),
                   String(findChild(tenth, "shape").fillColor))
        }

        function test_tenMonthSwipesEachWay() {
            const view = createView()
            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            const start = shownMonth(view)
            for (let i = 1; i <= 10; ++i) {
                drag(view, -230, 8, 15, 0)
                compare(shownMonth(view), start + i)
            }
            for (let i = 9; i >= 0; --i) {
                drag(view, 230, 8, 15, 0)
                compare(shownMonth(view), start + i)
            }
            // Each shown page is the month of the shown date, with its height.
            compare(pager(view).height, view.viewModel.currentWeekCount * 62)
        }

        function test_aTapPublishesTheDayStart() {
            const view = createView()
            const cells = dayCells(view)
            const friday = cells.find(cell => cell.model.day === 17)
            mouseClick(friday)
            compare(selections.count, 1)
            compare(selections.signalArguments[0][0], friday.model.asDate)
            tryCompare(view.viewModel, "selectedDate", friday.model.asDate)
            tryVerify(() => Qt.colorEqual(findChild(friday, "shape").fillColor, Colors.gray900))
        }

        function test_aNeighbouringMonthDayTakesNoTap() {
            const view = createView()
            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            // May 2024 with Monday first: the grid opens on Monday 29 April.
            const april = dayCells(view)[0]
            compare(april.model.day, 29)
            mouseClick(april)
            compare(selections.count, 0)
        }

        function test_theSwitchChangesTheMode() {
            const view = createView()
            const area = pager(view)
            // The first height is there at once.
            compare(area.height, 62)
            compare(findChild(view, "bottomSpace").height, 8)
            verify(findChild(view, "typeButton" + DateGenerateHelper.DateGenerateType.weekly).checked)

            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            verify(view.viewModel.isMonthView)
            compare(expansions.count, 1)
            compare(expansions.signalArguments[0][0], true)
            verify(testSupport.calendarControl.isCalendarExpanded)
            // May 2024 with Monday first takes five rows.
            compare(view.viewModel.currentWeekCount, 5)
            tryCompare(area, "height", 5 * 62)
            compare(findChild(view, "bottomSpace").height, 0)
            verify(findChild(view, "typeButton" + DateGenerateHelper.DateGenerateType.monthly).checked)
            verify(!findChild(view, "typeButton" + DateGenerateHelper.DateGenerateType.weekly).checked)

            // The selected segment again changes nothing.
            const page = view.viewModel.monthModels[1].id
            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            compare(expansions.count, 1)
            compare(view.viewModel.monthModels[1].id, page)

            tapTypeButton(view, DateGenerateHelper.DateGenerateType.weekly)
            verify(!view.viewModel.isMonthView)
            compare(expansions.signalArguments[1][0], false)
            tryCompare(area, "height", 62)
            compare(findChild(view, "bottomSpace").height, 8)
        }

        function test_anotherScreenExpandsAndCollapses() {
            const view = createView()
            const page = view.viewModel.monthModels[1].id
            testSupport.calendarControl.changeCalendarExpand(false)
            compare(view.viewModel.monthModels[1].id, page)
            testSupport.calendarControl.changeCalendarExpand(true)
            verify(view.viewModel.isMonthView)
            verify(findChild(view, "typeButton" + DateGenerateHelper.DateGenerateType.monthly).checked)
            tryCompare(pager(view), "height", 5 * 62)
        }

        function test_titles() {
            const view = createView()
            const title = findChild(view, "title")
            // 15 May 2024 in the third row of May with Monday first.
            compare(title.text, view.viewModel.titleText)
            verify(title.text.endsWith(" 3rd"), title.text)
            tapTypeButton(view, DateGenerateHelper.DateGenerateType.monthly)
            compare(title.text, Localization.localizedDate("calendar_month_title", view.viewModel.currentDate)
                    .toUpperCase())
        }

        function test_theEventsThatReadTheMarks_data() {
            return [
                { tag: "todoComplete", execute: () => testSupport.executeTodoComplete(), reads: 1 },
                { tag: "reloadCalendar", execute: () => testSupport.executeReloadCalendar(), reads: 1 },
                { tag: "updateTodo", execute: () => testSupport.executeUpdateTodo(), reads: 0 },
            ]
        }
        function test_theEventsThatReadTheMarks(data) {
            const view = createView()
            const before = testSupport.readCount
            data.execute()
            compare(testSupport.readCount, before + data.reads)
        }

        function test_todayRebuildsTheStripAroundToday() {
            const view = createView()
            drag(view, -230, 10, 20, 0)
            drag(view, -230, 10, 20, 0)
            testSupport.calendarControl.didSelectToday()
            tryVerify(() => view.viewModel.currentDate.toDateString() === new Date(2024, 4, 15).toDateString())
            compare(firstShownDay(view).toDateString(), new Date(2024, 4, 13).toDateString())
        }

        function test_theSettingsFollow() {
            const view = createView()
            compare(firstShownDay(view).getDay(), 1)
            testSupport.setStartWithMonday(false)
            compare(view.viewModel.needsStartMonday, false)
            compare(firstShownDay(view).getDay(), 0)
            compare(findChild(findChild(view, "weekdayRow"), "weekday0").weekDay, 0)

            testSupport.publish([{ date: new Date(2024, 4, 13, 9), completed: false }])
            view.viewModel.loadCalendar()
            const monday = dayCells(view).find(cell => cell.model.day === 13)
            tryVerify(() => Qt.colorEqual(findChild(monday, "shape").fillColor, Colors.vembaRed))
            const reads = testSupport.readCount
            testSupport.setFillRedLastTodo(false)
            tryVerify(() => Qt.colorEqual(findChild(monday, "shape").fillColor, Colors.gray400))
            compare(testSupport.readCount, reads)
        }

        function test_theHintsShowAboutTwoSecondsEachTimeTheViewComesOnScreen() {
            const view = createView()
            const hints = findChild(view, "hints")
            verify(view.showsArrowButtons)
            tryCompare(hints, "opacity", 1)
            wait(1200) // most of their time: still shown
            verify(hints.visible)
            tryCompare(hints, "visible", false, 2000)
            verify(!view.showsArrowButtons)
            const reads = testSupport.readCount
            view.appear()
            compare(testSupport.readCount, reads + 1)
            tryCompare(hints, "opacity", 1)
        }

        // The rows of the shown page, top to bottom.
        function weekRows(view) {
            const grid = pager(view).itemAtIndex(1).children[0]
            const rows = []
            for (let r = 0; r < grid.children.length; ++r) {
                if (grid.children[r].objectName === "weekRow")
                    rows.push(grid.children[r])
            }
            return rows
        }

        // Korean text is set in a taller font: the rows grow with it.
        function test_everyRowAndTextIsWhole_data() {
            return [
                { tag: "week, English", language: "en", type: DateGenerateHelper.DateGenerateType.weekly },
                { tag: "month, English", language: "en", type: DateGenerateHelper.DateGenerateType.monthly },
                { tag: "week, Korean", language: "ko", type: DateGenerateHelper.DateGenerateType.weekly },
                { tag: "month, Korean", language: "ko", type: DateGenerateHelper.DateGenerateType.monthly },
            ]
        }
        function test_everyRowAndTextIsWhole(data) {
            testSupport.preferLanguage(data.language)
            const view = createView()
            if (data.type === DateGenerateHelper.DateGenerateType.monthly)
                mouseClick(findChild(view, "typeButton" + data.type))
            const area = pager(view)
            tryVerify(() => weekRows(view).length === view.viewModel.currentWeekCount)
            const rows = weekRows(view)
            const last = rows[rows.length - 1]
            // Laid out one under the other.
            tryVerify(() => rows.length === 1 || last.y > rows[0].y)
            tryVerify(() => last.mapToItem(area, 0, last.height).y <= area.height + 0.5, 3000,
                      "the last row ends at " + last.mapToItem(area, 0, last.height).y + " of " + area.height)
            compare(textFit.problems(view), [])
        }
    }
}
