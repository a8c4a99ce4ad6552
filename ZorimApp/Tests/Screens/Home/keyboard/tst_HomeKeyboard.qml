import QtQuick
import QtTest
import ZorimApp

// The home screen driven by keys alone: Tab and Shift+Tab reach its controls in reading order
// with a visible focus mark, Space and Return act on them, and writing always ends.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: homeComponent
        HomeView {
            width: 390
            height: 844
            zorimState: testSupport.zorimState
            coreData: testSupport.coreData
        }
    }

    TestCase {
        name: "HomeKeyboard"
        when: windowShown

        // A new screen, its notice closed with Escape, with these to-dos stored for the day.
        function createHome(texts) {
            testSupport.clearBusLog()
            const home = createTemporaryObject(homeComponent, root)
            verify(home)
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && cover.contentItem.objectName === "legacyView")
            keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => cover.contentItem === null)
            tryVerify(() => home.isLoaded, 20000)
            for (const text of texts)
                verify(testSupport.storeTodayTodo(text))
            if (texts.length > 0)
                tryVerify(() => rows(home) !== null && rows(home).count === texts.length)
            return home
        }

        function rows(home) {
            return findChild(home, "todayRows")
        }

        function focused(home) {
            return home.Window.activeFocusItem
        }

        // Whether the focused item shows the kit's focus mark; the calendar shows it on its
        // marked day.
        function showsMark(item) {
            if (item.objectName === "pager")
                return findChildren(item, "dayCell").some(cell => cell.isMarked && showsMark(cell))
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.border !== undefined && child.border.color.toString() === "#3d7bff" && child.visible)
                    return true
            }
            return false
        }

        function isInside(item, ancestor) {
            for (let at = item; at; at = at.parent) {
                if (at === ancestor)
                    return true
            }
            return false
        }

        // Tab until the focused item passes `found`; fails after a round of the screen.
        function tabTo(home, found) {
            for (let i = 0; i < 40; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused(home)
                if (item && found(item)) {
                    verify(showsMark(item), item.objectName + " shows no focus mark")
                    return item
                }
            }
            fail("no Tab stop found")
        }

        function findChildren(item, name) {
            let found = item.objectName === name ? [item] : []
            for (let i = 0; i < item.children.length; ++i)
                found = found.concat(findChildren(item.children[i], name))
            if (item.contentItem && item.contentItem !== item && item.contentItem.parent === item)
                found = found.concat(findChildren(item.contentItem, name))
            return found
        }

        // The row of a to-do the item lies in; null for none.
        function rowOf(item) {
            for (let at = item; at; at = at.parent) {
                if (at.objectName.startsWith("row_"))
                    return at
            }
            return null
        }

        function named(name) {
            return item => item.objectName === name
        }

        // The control of that name in the day's list.
        function inDayList(home, name) {
            return item => item.objectName === name && isInside(item, findChild(home, "todaySection"))
        }

        function init() {
            wait(0)
            testSupport.setStoredSettingGuide(false)
            testSupport.setReviewAlreadyAsked()
        }

        function cleanup() {
            verify(testSupport.removeTodayTodos())
            verify(testSupport.removeSomedayTodos())
            testSupport.setSomedayOnTop(true)
        }

        function test_theKeyboardStartsOnTheDayListAndTabsInReadingOrder() {
            const home = createHome(["Post the letter"])
            tryVerify(() => focused(home) !== null && focused(home).objectName === "textArea")
            verify(isInside(focused(home), findChild(home, "todaySection")))

            // From the row's text: its more button, then round from the top of the screen; the
            // someday list's add button where that list is shown.
            const somedayFirst = findChild(home, "todoView").showsSomedayTodoUpside
            const order = ["moreButton"].concat(somedayFirst ? [] : ["addButton"],
                                               ["headerIcon", "timelineButton", "quickTodayButton",
                                                "typeButton0", "typeButton1", "pager"],
                                               somedayFirst ? ["addButton"] : [],
                                               ["addButton", "checkButton", "textArea"])
            const seen = []
            for (let i = 0; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                const item = focused(home)
                verify(item !== null)
                verify(showsMark(item), item.objectName + " shows no focus mark")
                seen.push(item.objectName)
            }
            compare(seen.join(), order.join())
            // Back the same way.
            keyClick(Qt.Key_Backtab)
            compare(focused(home).objectName, "checkButton")
            keyClick(Qt.Key_Backtab)
            compare(focused(home).objectName, "addButton")
        }

        // The notice shown at the start: its button has the keyboard with the mark and is its only
        // Tab stop; Return and Space ask for the web form; Escape closes the notice.
        function test_theNoticeAtTheStartTakesTheKeys() {
            testSupport.useDesktop(false, true)
            const home = createTemporaryObject(homeComponent, root)
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && cover.contentItem.objectName === "legacyView")
            const notice = cover.contentItem
            tryVerify(() => focused(home) !== null && isInside(focused(home), notice))
            const button = focused(home)
            verify(showsMark(button))
            keyClick(Qt.Key_Tab)
            compare(focused(home), button)
            testSupport.takeOpenedUrls()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            compare(testSupport.takeOpenedUrls().length, 2)
            keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsBottomSheet", false)
            testSupport.useDesktop(false, false)
        }

        function test_theKeysWriteAToDoAndEscapeEndsWriting() {
            const home = createHome([])
            // The empty day: its add button, then the writer.
            tryVerify(() => focused(home) !== null && focused(home).objectName === "emptyAddButton")
            keyClick(Qt.Key_Space)
            tryVerify(() => findChild(home, "writeField") !== null && findChild(home, "writeField").activeFocus)
            keyClick("m")
            keyClick("i")
            keyClick(Qt.Key_Return)
            tryVerify(() => testSupport.storedTodayTexts().join() === "mi")
            tryVerify(() => rows(home) !== null && rows(home).count === 1)
            tryVerify(() => findChild(home, "writeField") !== null && findChild(home, "writeField").activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(home, "writeField") === null)
            compare(focused(home).objectName, "addButton")
            verify(home.isLoaded && !home.isShowsBottomSheet && !home.isShowsFullScreen)

            // Control-N opens the writer wherever the keyboard is on the page.
            tabTo(home, named("timelineButton"))
            keySequence("Ctrl+N")
            tryVerify(() => findChild(home, "writeField") !== null && findChild(home, "writeField").activeFocus)
            keyClick("o")
            keyClick(Qt.Key_Escape)
            tryVerify(() => findChild(home, "writeField") === null)
            tryVerify(() => testSupport.storedTodayTexts().join() === "mi,o")
        }

        function test_spaceCompletesARow() {
            const home = createHome(["Feed the cat"])
            tabTo(home, inDayList(home, "checkButton"))
            keyClick(Qt.Key_Space)
            tryVerify(() => rows(home).itemAt(0).todoItem.completed)
        }

        function test_returnOnTheMoreButtonOpensTheOptionSheetAndEscapeComesBack() {
            const home = createHome(["Mend the fence"])
            const more = tabTo(home, inDayList(home, "moreButton"))
            keyClick(Qt.Key_Return)
            tryCompare(home.homeState, "bottomSheetCase", HomeViewState.BottomSheetCase.showsTodoOption)
            verify(home.isShowsBottomSheet)
            // Nothing of the page behind takes the keyboard.
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                verify(!isInside(focused(home), findChild(home, "navigation")))
            }
            keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsBottomSheet", false)
            tryCompare(more, "activeFocus", true)
        }

        // A row moved to tomorrow from its sheet by keys: the keyboard goes to the row that
        // took its place, or to the empty day's add button, with its mark either way.
        function test_theKeyboardStaysOnTheDayAfterItsRowMovedAway_data() {
            return [{ tag: "only row", texts: ["Water the plants"], stop: "emptyAddButton", left: "" },
                    { tag: "first of two", texts: ["Water the plants", "Call the bank"], stop: "textArea", left: "Call the bank" }]
        }

        function test_theKeyboardStaysOnTheDayAfterItsRowMovedAway(data) {
            const home = createHome(data.texts)
            const moved = rows(home).itemAt(0).todoItem.todo
            tabTo(home, item => item.objectName === "moreButton" && isInside(item, rows(home).itemAt(0)))
            keyClick(Qt.Key_Return)
            tryCompare(home.homeState, "bottomSheetCase", HomeViewState.BottomSheetCase.showsTodoOption)
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && findChild(cover.contentItem, "tomorrowButton") !== null)
            tabTo(home, item => isInside(item, findChild(cover.contentItem, "tomorrowButton")))
            keyClick(Qt.Key_Return)
            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => testSupport.storedDaysFromToday(moved) === 1)
            tryVerify(() => focused(home) !== null && focused(home).objectName === data.stop)
            verify(showsMark(focused(home)))
            if (data.left) {
                compare(rows(home).itemAt(0).todoItem.todo, data.left)
                verify(isInside(focused(home), rows(home).itemAt(0)))
            }
        }

        // Down alone goes to the row below and moves nothing; Alt with an arrow moves the row.
        function test_altWithAnArrowMovesARow() {
            const home = createHome(["First", "Second"])
            const top = rows(home).itemAt(0).todoItem.todo
            const bottom = rows(home).itemAt(1).todoItem.todo
            // The keyboard starts on the first row.
            tryVerify(() => focused(home) === findChild(rows(home).itemAt(0), "textArea"))
            keyClick(Qt.Key_Down)
            compare(rows(home).itemAt(0).todoItem.todo, top)
            compare(focused(home), findChild(rows(home).itemAt(1), "textArea"))
            keyClick(Qt.Key_Up, Qt.AltModifier)
            tryVerify(() => rows(home).itemAt(0).todoItem.todo === bottom)
            compare(rows(home).itemAt(1).todoItem.todo, top)
            verify(isInside(focused(home), rows(home).itemAt(0)))
        }

        // The keyboard belongs to a to-do, not to a row: the list scrolled by the wheel until
        // that to-do is out of sight keeps the keyboard on it, and Alt with an arrow then moves
        // that to-do and no other.
        function test_theKeyboardStaysWithItsTodoAsTheWheelScrollsTheList() {
            const texts = []
            for (let i = 1; i <= 12; ++i)
                texts.push("Task " + String(i).padStart(2, "0"))
            // More than the page shows: only the rows in sight are made.
            const home = createHome([])
            for (const text of texts)
                verify(testSupport.storeTodayTodo(text))
            const list = findChild(home, "todoView").viewModel.todayTodoList
            tryVerify(() => list.count === texts.length && rows(home) !== null && rows(home).count > 0)
            const order = () => {
                const result = []
                for (let i = 0; i < list.count; ++i)
                    result.push(list.get(i).todo)
                return result
            }
            const before = order()
            const first = rows(home).itemAt(0)
            compare(first.todoItem.todo, before[0])
            tryVerify(() => focused(home) === findChild(first, "textArea"))

            let scrolled = first.parent
            while (scrolled.flickableDirection === undefined)
                scrolled = scrolled.parent
            const rowHeight = first.height
            const point = first.mapToItem(home, first.width / 2, first.height / 2)
            // As many notches as it takes a loaded machine's flick to carry it out of sight.
            for (let i = 0; i < 40 && scrolled.contentY <= 3 * rowHeight; ++i) {
                mouseWheel(home, point.x, point.y, 0, -120)
                wait(50)
            }
            tryVerify(() => !scrolled.moving && scrolled.contentY > 3 * rowHeight, 5000)
            // Out of sight, and still the one with the keyboard.
            const row = rowOf(focused(home))
            verify(row !== null, "no row has the keyboard")
            compare(row.todoItem.todo, before[0])
            verify(row.mapToItem(scrolled, 0, row.height).y < 0)
            compare(focused(home).objectName, "textArea")

            keyClick(Qt.Key_Down, Qt.AltModifier)
            const moved = [before[1], before[0]].concat(before.slice(2))
            tryVerify(() => testSupport.storedTodayTextsInOrder().join() === moved.join(), 5000)
        }

        // Every row of a day longer than the page takes the keys, each scrolled into sight as
        // it does: Down and Up walk the rows, into the someday list below and back; Tab walks
        // their controls on to that list and Shift+Tab comes back.
        function test_theKeysReachEveryRowOfALongDay() {
            testSupport.setSomedayOnTop(false)
            const home = createHome([])
            const texts = []
            for (let i = 1; i <= 12; ++i)
                texts.push("Row " + String(i).padStart(2, "0"))
            for (const text of texts)
                verify(testSupport.storeTodayTodo(text))
            verify(testSupport.storeSomedayTodo("Someday 1"))
            verify(testSupport.storeSomedayTodo("Someday 2"))
            const viewModel = findChild(home, "todoView").viewModel
            tryVerify(() => viewModel.todayTodoList.count === 12 && viewModel.somedayTodoList.count === 2)
            const order = []
            for (let i = 0; i < 12; ++i)
                order.push(viewModel.todayTodoList.get(i).todo)
            order.push(viewModel.somedayTodoList.get(0).todo, viewModel.somedayTodoList.get(1).todo)
            tryVerify(() => focused(home) !== null && rowOf(focused(home)) !== null
                      && rowOf(focused(home)).todoItem.todo === order[0])
            let scrolled = rowOf(focused(home)).parent
            while (scrolled.flickableDirection === undefined)
                scrolled = scrolled.parent
            const stop = () => {
                const item = focused(home)
                const row = rowOf(item)
                verify(row !== null, "no row has the keyboard: " + item)
                // As the next frame lays it out.
                const inSight = () => {
                    const y = row.mapToItem(scrolled, 0, 0).y
                    return y >= -0.5 && y + row.height <= scrolled.height + 0.5
                }
                tryVerify(inSight, 1000, row.todoItem.todo + " is out of sight")
                verify(showsMark(item), item.objectName + " shows no focus mark")
                return row.todoItem.todo + " " + item.objectName
            }

            const down = []
            const up = []
            const forward = []
            for (let i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Down)
                down.push(stop())
            }
            compare(down, order.slice(1).map(text => text + " textArea"))
            for (let i = order.length - 2; i >= 0; --i) {
                keyClick(Qt.Key_Up)
                up.push(stop())
            }
            compare(up, order.slice(0, -1).reverse().map(text => text + " textArea"))

            // From the first row's text: its more button, then each row's three stops, the
            // someday header's add button between the lists.
            const stops = [order[0] + " moreButton"]
            for (let i = 1; i < 12; ++i)
                stops.push(order[i] + " checkButton", order[i] + " textArea", order[i] + " moreButton")
            for (let i = 0; i < stops.length; ++i) {
                keyClick(Qt.Key_Tab)
                forward.push(stop())
            }
            compare(forward, stops)
            keyClick(Qt.Key_Tab)
            compare(focused(home).objectName, "addButton")
            verify(isInside(focused(home), findChild(home, "somedaySection")))
            keyClick(Qt.Key_Tab)
            compare(stop(), order[12] + " checkButton")
            keyClick(Qt.Key_Backtab)
            compare(focused(home).objectName, "addButton")
            keyClick(Qt.Key_Backtab)
            compare(stop(), order[11] + " moreButton")
            const backward = []
            for (let i = 0; i < stops.length; ++i) {
                keyClick(Qt.Key_Backtab)
                backward.push(stop())
            }
            compare(backward, stops.slice(0, -1).reverse().concat([order[0] + " textArea"]))
        }

        // Alt with an arrow takes a row from the end of its list that faces the other list into
        // the near end of that one, as a drag does, and the keyboard goes along; a to-do that
        // would stop repeating is asked about first, and Return keeps it where it is.
        function test_altWithAnArrowMovesARowIntoTheOtherList_data() {
            return [{ tag: "someday below", somedayOnTop: false }, { tag: "someday on top", somedayOnTop: true }]
        }
        function test_altWithAnArrowMovesARowIntoTheOtherList(data) {
            testSupport.setSomedayOnTop(data.somedayOnTop)
            const home = createHome(["Day 1", "Day 2"])
            verify(testSupport.storeSomedayTodo("Later"))
            const viewModel = findChild(home, "todoView").viewModel
            tryVerify(() => viewModel.somedayTodoList.count === 1)
            const day = [viewModel.todayTodoList.get(0).todo, viewModel.todayTodoList.get(1).todo]
            // The day's row next to the someday list: its last below it, its first under it.
            const moving = data.somedayOnTop ? day[0] : day[1]
            const key = data.somedayOnTop ? Qt.Key_Up : Qt.Key_Down
            tabTo(home, item => item.objectName === "textArea" && rowOf(item)?.todoItem.todo === moving)

            keyClick(key, Qt.AltModifier)
            const someday = data.somedayOnTop ? ["Later", moving] : [moving, "Later"]
            tryVerify(() => testSupport.storedSomedayTextsInOrder().join() === someday.join(), 5000)
            compare(testSupport.storedTodayTextsInOrder(), day.filter(text => text !== moving))
            // Once the lists show the store again.
            tryVerify(() => rowOf(focused(home))?.todoItem.todo === moving
                      && isInside(focused(home), findChild(home, "somedaySection")), 5000)

            // And back the other way, to the day's near end.
            keyClick(data.somedayOnTop ? Qt.Key_Down : Qt.Key_Up, Qt.AltModifier)
            tryVerify(() => testSupport.storedSomedayTextsInOrder().join() === "Later", 5000)
            compare(testSupport.storedTodayTextsInOrder(), day)
            tryVerify(() => rowOf(focused(home))?.todoItem.todo === moving
                      && isInside(focused(home), findChild(home, "todaySection")), 5000)
        }

        function test_aRepeatingRowMovedByKeysIsAskedAboutFirst() {
            testSupport.setSomedayOnTop(false)
            const home = createHome([])
            verify(testSupport.storeRepeatingTodayTodo("Daily"))
            tryVerify(() => rows(home) !== null && rows(home).count === 1)
            tabTo(home, item => item.objectName === "textArea" && rowOf(item)?.todoItem.todo === "Daily")
            keyClick(Qt.Key_Down, Qt.AltModifier)
            tryCompare(home, "isShowsPopup", true)
            compare(home.homeState.popupCase, HomeViewState.PopupCase.showsTodoOptionPopup)
            tryVerify(() => focused(home) !== null && focused(home).objectName === "cancelButton")
            keyClick(Qt.Key_Return)
            tryCompare(home, "isShowsPopup", false)
            tryVerify(() => rows(home).count === 1 && rows(home).itemAt(0).todoItem.todo === "Daily")
            compare(testSupport.storedTodayTextsInOrder(), ["Daily"])
            compare(testSupport.storedSomedayTextsInOrder(), [])
        }

        function test_theArrowKeysChooseADay() {
            const home = createHome([])
            const calendar = testSupport.zorimState.calendarControl
            const today = new Date(calendar.currentSelectedDate)
            tabTo(home, named("pager"))
            keyClick(Qt.Key_Right)
            // Only Return or Space chooses the marked day.
            compare(calendar.currentSelectedDate.toDateString(), today.toDateString())
            keyClick(Qt.Key_Return)
            const tomorrow = new Date(today)
            tomorrow.setDate(today.getDate() + 1)
            tryVerify(() => calendar.currentSelectedDate.toDateString() === tomorrow.toDateString())
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Space)
            const weekBefore = new Date(today)
            weekBefore.setDate(today.getDate() - 7)
            tryVerify(() => calendar.currentSelectedDate.toDateString() === weekBefore.toDateString())
            // A day of another page turns the page: the mark stays visible.
            const marked = findChild(home, "pager").keyDay
            compare(marked.toDateString(), weekBefore.toDateString())
            // Back to today for the next tests.
            calendar.changeSelectedDate(today)
        }

        function test_theTimelineOpensByKeysAndEscapeLeavesIt_data() {
            return [{ tag: "escape", key: Qt.Key_Escape }, { tag: "back button", key: Qt.Key_Return }]
        }

        function test_theTimelineOpensByKeysAndEscapeLeavesIt(data) {
            const home = createHome([])
            const navigation = findChild(home, "navigation")
            tabTo(home, named("timelineButton"))
            keyClick(Qt.Key_Space)
            tryCompare(home, "isPush", true)
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            // The page has the keyboard, starting on its back button; nothing behind it takes it.
            tryCompare(focused(home), "objectName", "backButton")
            verify(showsMark(focused(home)))
            keyClick(data.key)
            tryCompare(navigation, "depth", 1)
            verify(!home.isPush)
            // Back on the day's list.
            tryVerify(() => focused(home) !== null && focused(home).objectName === "emptyAddButton")
        }

        function test_theSettingsOpenByKeysAndTheScreenBehindTakesNoKeys() {
            const home = createHome([])
            tabTo(home, named("headerIcon"))
            keyClick(Qt.Key_Return)
            tryCompare(home, "isShowsFullScreen", true)
            verify(findChild(home, "settingView") !== null)
            for (let i = 0; i < 12; ++i) {
                keyClick(Qt.Key_Tab)
                verify(!isInside(focused(home), findChild(home, "navigation")))
            }
            keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsFullScreen", false)
        }

        // The option sheet's title edited and left with Escape, which closes the sheet: the
        // row's edit that follows still ends as any edit does.
        function test_writingEndsAfterTheOptionSheetClosed_data() {
            return [{ tag: "blank click", endsByClick: true }, { tag: "escape", endsByClick: false }]
        }

        function test_writingEndsAfterTheOptionSheetClosed(data) {
            const home = createHome(["Milk"])
            mouseClick(findChild(rows(home).itemAt(0), "moreButton"))
            const cover = findChild(home, "bottomSheetPresentation")
            tryVerify(() => cover.contentItem !== null && cover.contentItem.viewModel !== undefined)
            const sheet = cover.contentItem
            tryVerify(() => Math.abs(sheet.mapToItem(home, 0, sheet.height).y - home.height) < 0.5, 5000)
            mouseClick(findChild(sheet, "editButton"))
            tryVerify(() => findChild(sheet, "nameField").activeFocus)
            keyClick("x")
            // The first Escape may end the title's edit only; the second closes the sheet.
            keyClick(Qt.Key_Escape)
            if (home.isShowsBottomSheet)
                keyClick(Qt.Key_Escape)
            tryCompare(home, "isShowsBottomSheet", false)
            tryVerify(() => cover.contentItem === null)

            const row = rows(home).itemAt(0)
            mouseClick(findChild(row, "textArea"))
            const field = findChild(row, "editField")
            tryVerify(() => field !== null && field.activeFocus)
            keyClick("y")
            const typed = field.text
            verify(typed.endsWith("y"))
            if (data.endsByClick)
                mouseClick(findChild(home, "blankArea"))
            else
                keyClick(Qt.Key_Escape)
            tryVerify(() => !findChild(row, "editField"))
            tryVerify(() => testSupport.storedTodayTexts().join() === typed)
            // Escape closed nothing else.
            verify(!home.isShowsBottomSheet && !home.isShowsPopup && !home.isShowsFullScreen)
        }

        function test_theKeysStayOnAPopupAndReturnOnCancelCloses() {
            const home = createHome([])
            testSupport.presentDeletePopup()
            tryCompare(home, "isShowsPopup", true)
            const popup = findChild(home, "popupPresentation")
            tryVerify(() => popup.contentItem !== null)
            const cancel = tabTo(home, named("cancelButton"))
            keyClick(Qt.Key_Tab)
            compare(focused(home).objectName, "confirmButton")
            verify(showsMark(focused(home)))
            keyClick(Qt.Key_Tab)
            compare(focused(home), cancel)
            keyClick(Qt.Key_Return)
            tryCompare(home, "isShowsPopup", false)
        }
    }
}
