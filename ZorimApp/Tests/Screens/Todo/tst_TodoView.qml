import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    Component {
        id: fakeComponent
        FakeTodoViewModel {}
    }

    Component {
        id: pageComponent
        TodoView {
            width: root.width
            height: root.height
            control: page.control
            calendarControl: page.calendarControl
            userDefaults: page.userDefaults
        }
    }

    TestCase {
        name: "TodoView"
        when: windowShown

        property var vm
        property var view

        // A page over a fake view model holding these today and someday texts.
        function makePage(todayTexts, somedayTexts, pinSomeday) {
            page.setPinSomeday(pinSomeday ?? false)
            vm = createTemporaryObject(fakeComponent, root)
            vm.fill(TodoViewModel.Today, todayTexts.map(t => vm.todo(t, TodoViewModel.Today)))
            vm.fill(TodoViewModel.Someday, somedayTexts.map(t => vm.todo(t, TodoViewModel.Someday)))
            view = createTemporaryObject(pageComponent, root, { viewModel: vm })
            verify(view)
            waitForRendering(view)
            page.clear()
        }

        function cleanup() {
            // The page goes before the fake view model it reads.
            if (view)
                view.destroy()
            view = null
            wait(0)
        }

        function center(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }

        function tap(item) {
            const point = center(item)
            mouseClick(root, point.x, point.y)
        }

        function row(todoId) {
            return findChild(view, "row_" + todoId)
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        // Presses on `from`, holds past the long press, goes to `to` in small steps, lets go.
        function longPressDrag(from, to) {
            mousePress(root, from.x, from.y)
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            const steps = 20
            for (let i = 1; i <= steps; ++i) {
                mouseMove(root, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps,
                          -1, Qt.LeftButton)
                wait(20)
            }
            wait(100)
            mouseRelease(root, to.x, to.y)
        }

        function test_writingNewTodosKeepsTheWriterOpen() {
            makePage(["Old"], [])
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            const field = findChild(view, "writeField")
            verify(field)
            tryVerify(() => field.activeFocus)
            compare(page.events, ["isWritingMode:true"])

            for (const text of ["Milk", "Bread"]) {
                type(text)
                keyClick(Qt.Key_Return)
                const created = vm.named("create").pop()
                compare(created.text, text)
                compare(created.type, TodoViewModel.Today)
                compare(created.date.getTime(), page.calendarControl.currentSelectedDate.getTime())
                // At the top of the day's list, the writer still open, empty and focused.
                tryCompare(findChild(view, "todayRows").itemAt(0).model, "todo", text)
                compare(findChild(view, "writeField"), field)
                compare(field.text, "")
                verify(field.activeFocus)
            }
            compare(vm.ids(TodoViewModel.Today).length, 3)
            compare(page.events, ["isWritingMode:true", "reloadCalendar", "reloadCalendar"])
        }

        // The first row sits right under the day's header when no writer is open.
        function gapUnderTheHeader() {
            const header = findChild(view, "todayHeader")
            const first = findChild(view, "todayRows").itemAt(0)
            return first.mapToItem(root, 0, 0).y - header.mapToItem(root, 0, header.height).y
        }

        function test_endingWritingClosesTheWritersSpace() {
            makePage(["Old"], [])
            const gap = gapUnderTheHeader()
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            for (const text of ["Milk", "Bread", "Eggs"]) {
                type(text)
                keyClick(Qt.Key_Return)
            }
            tryVerify(() => gapUnderTheHeader() > gap)
            tap(findChild(findChild(view, "todayRows").itemAt(3), "checkButton"))
            tryVerify(() => findChild(view, "writeField") === null)
            tryVerify(() => gapUnderTheHeader() === gap)
            const content = findChild(view, "todayRows").parent
            compare(content.parent.height, content.height)
        }

        function test_emptyReturnEndsWriting() {
            makePage(["Old"], [])
            tap(findChild(findChild(view, "somedayHeader"), "addButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(view, "writeField") === null)
            compare(vm.named("create").length, 0)
            compare(page.events[0], "isWritingMode:true")
            verify(page.events.indexOf("isWritingMode:false") > 0)
            // The calendar collapses when writing starts and when it ends.
            compare(page.calendarExpansions, [false, false])
        }

        function test_theOtherHeaderMovesTheWriter() {
            makePage(["Old"], [], true)
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            tryVerify(() => findChild(findChild(view, "todaySection"), "writeField") !== null)
            tap(findChild(findChild(view, "somedayHeader"), "addButton"))
            tryVerify(() => findChild(findChild(view, "somedaySection"), "writeField") !== null)
            tryVerify(() => findChild(findChild(view, "todaySection"), "writeField") === null)
            wait(50)
            compare(page.events, ["isWritingMode:true"])
            verify(findChild(findChild(view, "somedaySection"), "writeField").activeFocus)
        }

        function test_tapOnTheCheckCompletes() {
            makePage(["A", "B", "C"], [])
            const [a, b, c] = vm.ids(TodoViewModel.Today)
            tap(findChild(row(a), "checkButton"))
            compare(vm.named("updateCompletion").map(call => call.todoId), [a])
            // The view model announces the completion once it is stored, not the row.
            compare(page.events, [])
            // Completed, and moved to the end with the setting on.
            compare(vm.ids(TodoViewModel.Today), [b, c, a])
            tryVerify(() => row(a).y > row(c).y)
            compare(findChild(view, "todayRows").itemAt(2).model.completed, true)
        }

        function test_renameInline() {
            makePage(["Buy milk"], [])
            const [id] = vm.ids(TodoViewModel.Today)
            tap(findChild(row(id), "textArea"))
            const field = findChild(row(id), "editField")
            tryVerify(() => field.activeFocus)
            compare(field.text, "Buy milk")
            field.selectAll()
            type("Buy oat milk ")
            keyClick(Qt.Key_Return)
            compare(vm.named("updateText"), [{ name: "updateText", todoId: id, text: "Buy oat milk " }])
            compare(vm.named("executeWritingMode").map(call => call.isWirte), [true, false])
            tryCompare(findChild(row(id), "textArea").children[0], "text", "Buy oat milk ")
            verify(!field.visible)
        }

        function test_swipeAndTapDelete() {
            makePage(["A", "B"], [])
            const [a] = vm.ids(TodoViewModel.Today)
            const y = center(row(a)).y
            mousePress(root, 300, y)
            for (const x of [280, 250, 220, 200])
                mouseMove(root, x, y, -1, Qt.LeftButton)
            mouseRelease(root, 200, y)
            wait(600)
            mouseClick(root, 390 - 31, y)
            compare(vm.named("presentDeletePopup").map(call => call.todoId), [a])
        }

        function test_longPressDragOntoAnotherRow() {
            makePage(["A", "B", "C"], ["S"])
            const [a, b, c] = vm.ids(TodoViewModel.Today)
            longPressDrag(center(row(a)), center(row(c)))
            compare(vm.named("startDrag").map(call => call.todoId), [a])
            compare(vm.ids(TodoViewModel.Today), [b, c, a])
            compare(vm.named("drop").length, 1)
            compare(vm.named("drop")[0].date.getTime(), page.calendarControl.currentSelectedDate.getTime())
            verify(!vm.isDragging)
            verify(!findChild(view, "floatingRow").visible)
        }

        function test_longPressDragOntoTheOtherHeader() {
            // The someday section on top: its header stays under the finger as the day's list closes up.
            makePage(["A", "B"], ["S"], true)
            const [a, b] = vm.ids(TodoViewModel.Today)
            const [s] = vm.ids(TodoViewModel.Someday)
            const header = findChild(view, "somedayHeader")
            longPressDrag(center(row(a)), center(header))
            verify(vm.named("dragEnter").some(call => call.listType === TodoViewModel.Someday && call.todoId === ""))
            compare(vm.ids(TodoViewModel.Today), [b])
            compare(vm.ids(TodoViewModel.Someday), [s, a])
            compare(vm.named("drop").length, 1)
        }

        function test_floatingCopyFollowsTheFinger() {
            makePage(["A", "B"], [])
            const [a] = vm.ids(TodoViewModel.Today)
            const start = center(row(a))
            mousePress(root, start.x, start.y)
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            const floating = findChild(view, "floatingRow")
            verify(floating.visible)
            const before = floating.y
            mouseMove(root, start.x, start.y + 30, -1, Qt.LeftButton)
            mouseMove(root, start.x, start.y + 40, -1, Qt.LeftButton)
            compare(floating.y, before + 40)
            verify(row(a).opacity < 0.5)
            mouseRelease(root, start.x, start.y + 40)
            verify(!floating.visible)
        }

        function test_emptyStateAndItsAddButton() {
            makePage([], [])
            verify(view.showsEmptyState)
            compare(findChild(view, "todayRows"), null)
            compare(page.calendarExpansions, [])
            tap(findChild(view, "emptyAddButton"))
            compare(page.events, ["isWritingMode:true"])
            compare(page.calendarExpansions, [false])
            const field = findChild(view, "writeField")
            tryVerify(() => field && field.activeFocus)
            type("First")
            keyClick(Qt.Key_Return)
            compare(vm.named("create").map(call => [call.text, call.type]), [["First", TodoViewModel.Today]])
            // The page shows its lists once a list has a to-do.
            tryVerify(() => findChild(view, "todayRows") !== null)
        }

        function test_theFirstTodoKeepsTheWriterOpenForTheNext() {
            makePage([], [])
            tap(findChild(view, "emptyAddButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            type("First")
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(view, "todayRows") !== null)
            // The lists took the empty state's place with the day's writer open and focused.
            const field = findChild(findChild(view, "todaySection"), "writeField")
            verify(field)
            tryVerify(() => field.activeFocus)
            compare(field.text, "")
            type("Second")
            keyClick(Qt.Key_Return)
            compare(vm.named("create").map(call => call.text), ["First", "Second"])
            tryCompare(findChild(view, "todayRows").itemAt(0).model, "todo", "Second")
            verify(field.activeFocus)
            verify(page.events.indexOf("isWritingMode:false") < 0)
        }

        function test_sectionOrderFollowsTheSetting_data() {
            return [
                { tag: "someday on top", pin: true },
                { tag: "day on top", pin: false },
            ]
        }

        function test_sectionOrderFollowsTheSetting(data) {
            makePage(["A"], ["S"], data.pin)
            const someday = findChild(view, "somedaySection")
            const today = findChild(view, "todaySection")
            compare(someday.y < today.y, data.pin)
            compare(view.showsSomedayTodoUpside, data.pin)
            // The second section's header keeps its distance.
            compare((data.pin ? today : someday).topPadding, 28)
            compare((data.pin ? someday : today).topPadding, 0)
            page.setPinSomeday(!data.pin)
            compare(someday.y < today.y, !data.pin)
        }

        function test_dropOnTheFreeAreaGoesToTheEndOfTheLowerList() {
            makePage(["A", "B"], ["S"], true)
            const [a, b] = vm.ids(TodoViewModel.Today)
            longPressDrag(center(row(a)), Qt.point(195, 700))
            compare(vm.ids(TodoViewModel.Today), [b, a])
            compare(vm.named("drop").length, 1)
        }

        function test_loadsOnAppearAndOnReloadCalendar() {
            makePage(["A"], [])
            compare(vm.named("fetch").length, 1)
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            type("New")
            keyClick(Qt.Key_Return)
            // The created result executes reloadCalendar, which fetches again.
            compare(vm.named("fetch").length, 2)
        }
    }
}
