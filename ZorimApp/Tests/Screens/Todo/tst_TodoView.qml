import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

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

        property TodoViewModel vm
        property TodoView view

        // A page over a store holding just these today (on the selected day) and someday texts.
        function makePage(todayTexts, somedayTexts, pinSomeday) {
            page.setPinSomeday(pinSomeday ?? false)
            stored.replace(todayTexts, somedayTexts, day())
            view = createTemporaryObject(pageComponent, root)
            verify(view)
            vm = view.viewModel
            tryVerify(() => view.isLoaded)
            compare(texts(vm.todayTodoList), todayTexts)
            compare(texts(vm.somedayTodoList), somedayTexts)
            waitForRendering(view)
            page.clear()
        }

        function day() {
            return page.calendarControl.currentSelectedDate
        }

        function texts(list) {
            const result = []
            for (let i = 0; i < list.count; ++i)
                result.push(list.get(i).todo)
            return result
        }

        function ids(type) {
            const list = type === TodoViewModel.Today ? vm.todayTodoList : vm.somedayTodoList
            const result = []
            for (let i = 0; i < list.count; ++i)
                result.push(list.get(i).todoId)
            return result
        }

        // The texts on disk, in stored order.
        function storedTexts(type) {
            return (type === TodoViewModel.Today ? stored.today(day()) : stored.someday()).map(row => row.todo)
        }

        function center(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }

        function topOf(item) {
            return item.mapToItem(root, 0, 0).y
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

        // Presses on `from`, holds until the long press picks the row up, goes to `to` in small
        // steps, lets go.
        function longPressDrag(from, to) {
            mousePress(root, from.x, from.y)
            tryVerify(() => vm.isDragging)
            // A finger's pace: a step every 20 ms, and a rest before it lifts.
            const steps = 20
            for (let i = 1; i <= steps; ++i)
                mouseMove(root, from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps,
                          20, Qt.LeftButton)
            mouseRelease(root, to.x, to.y, Qt.LeftButton, Qt.NoModifier, 100)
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
                // At the top of the day's list, the writer still open, empty and focused.
                tryVerify(() => findChild(view, "todayRows").itemAt(0).todoItem.todo === text)
                compare(findChild(view, "writeField"), field)
                compare(field.text, "")
                verify(field.activeFocus)
            }
            // Stored on the selected day, each on top.
            compare(storedTexts(TodoViewModel.Today), ["Bread", "Milk", "Old"])
            compare(storedTexts(TodoViewModel.Someday), [])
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
            tryCompare(findChild(view, "todayRows"), "count", 4)
            tryVerify(() => gapUnderTheHeader() > gap)
            tap(findChild(findChild(view, "todayRows").itemAt(3), "checkButton"))
            tryVerify(() => findChild(view, "writeField") === null)
            tryVerify(() => gapUnderTheHeader() === gap)
            const content = findChild(view, "todayRows").parent
            compare(content.parent.height, content.height)
        }

        function test_emptyReturnEndsWriting_data() {
            return [{ tag: "nothing", typed: "" }, { tag: "spaces only", typed: "   " }]
        }

        function test_emptyReturnEndsWriting(data) {
            makePage(["Old"], [])
            tap(findChild(findChild(view, "somedayHeader"), "addButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            type(data.typed)
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(view, "writeField") === null)
            compare(storedTexts(TodoViewModel.Today), ["Old"])
            compare(storedTexts(TodoViewModel.Someday), [])
            compare(page.events[0], "isWritingMode:true")
            verify(page.events.indexOf("isWritingMode:false") > 0)
            // The calendar collapses when writing starts and when it ends.
            compare(page.calendarExpansions, [false, false])
        }

        function test_escapeEndsWriting_data() {
            return [
                { tag: "writer", startsWithRow: false },
                { tag: "row", startsWithRow: true },
            ]
        }

        function test_escapeEndsWriting(data) {
            makePage(["Old"], [])
            const [id] = ids(TodoViewModel.Today)
            if (data.startsWithRow)
                tap(findChild(row(id), "textArea"))
            else
                tap(findChild(findChild(view, "todayHeader"), "addButton"))
            const field = data.startsWithRow ? findChild(row(id), "editField") : findChild(view, "writeField")
            tryVerify(() => field.activeFocus)
            compare(page.events, ["isWritingMode:true"])
            keyClick(Qt.Key_Escape)
            tryVerify(() => page.events.indexOf("isWritingMode:false") > 0)
            tryVerify(() => findChild(view, "writeField") === null)
            verify(!row(id).isEditing)
            compare(storedTexts(TodoViewModel.Today), ["Old"])
        }

        function test_aClickInTheFieldBeingTypedInGoesOnWriting_data() {
            return [
                { tag: "writer", startsWithRow: false, stored: ["Fresh Milk", "Old"] },
                { tag: "row", startsWithRow: true, stored: ["Fresh OldMilk"] },
            ]
        }

        // The click places the cursor at the field's start, and what is typed next goes there.
        function test_aClickInTheFieldBeingTypedInGoesOnWriting(data) {
            makePage(["Old"], [])
            const [id] = ids(TodoViewModel.Today)
            if (data.startsWithRow)
                tap(findChild(row(id), "textArea"))
            else
                tap(findChild(findChild(view, "todayHeader"), "addButton"))
            const field = data.startsWithRow ? findChild(row(id), "editField") : findChild(view, "writeField")
            tryVerify(() => field.activeFocus)
            // The rows slide down to make room for the writer; one still over the field takes the click.
            if (!data.startsWithRow)
                tryVerify(() => topOf(row(id)) >= field.mapToItem(root, 0, field.height).y)
            type("Milk")
            mouseClick(field, 1, field.height / 2)
            tryCompare(field, "cursorPosition", 0)
            type("Fresh ")
            keyClick(Qt.Key_Return)
            tryVerify(() => JSON.stringify(storedTexts(TodoViewModel.Today)) === JSON.stringify(data.stored))
            if (!data.startsWithRow) {
                verify(findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
                compare(page.events.indexOf("isWritingMode:false"), -1)
            }
        }

        // The blank area under the lists ends writing as the lists' own blank parts do.
        function test_aTapUnderTheListsEndsWriting() {
            makePage(["Old"], [])
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            const content = findChild(view, "todayRows").parent
            const bottom = content.mapToItem(root, 0, content.height).y
            verify(bottom < root.height - 40)
            mouseClick(root, root.width / 2, root.height - 20)
            tryVerify(() => findChild(view, "writeField") === null)
            verify(page.events.indexOf("isWritingMode:false") > 0)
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
            const [a, b, c] = ids(TodoViewModel.Today)
            const impacts = page.mediumImpacts()
            tap(findChild(row(a), "checkButton"))
            compare(page.mediumImpacts(), impacts + 1)
            // The view model announces the completion once it is stored, not the row.
            tryCompare(page, "events", ["todoComplete"])
            // Completed, and moved to the end with the setting on.
            tryVerify(() => ids(TodoViewModel.Today)[2] === a)
            compare(ids(TodoViewModel.Today), [b, c, a])
            compare(storedTexts(TodoViewModel.Today), ["B", "C", "A"])
            tryVerify(() => row(a).y > row(c).y)
            compare(findChild(view, "todayRows").itemAt(2).todoItem.completed, true)
        }

        function test_renameInline() {
            makePage(["Buy milk"], [])
            const [id] = ids(TodoViewModel.Today)
            tap(findChild(row(id), "textArea"))
            const field = findChild(row(id), "editField")
            tryVerify(() => field.activeFocus)
            compare(field.text, "Buy milk")
            field.selectAll()
            type("Buy oat milk ")
            keyClick(Qt.Key_Return)
            tryCompare(findChild(row(id), "textArea").children[0], "text", "Buy oat milk ")
            compare(page.events, ["isWritingMode:true", "isWritingMode:false"])
            tryVerify(() => storedTexts(TodoViewModel.Today)[0] === "Buy oat milk ")
            verify(!field.visible)
        }

        function test_emptyRenameKeepsTheText_data() {
            return [{ tag: "nothing", typed: "" }, { tag: "spaces only", typed: "   " }]
        }

        function test_emptyRenameKeepsTheText(data) {
            makePage(["Buy milk"], [])
            const [id] = ids(TodoViewModel.Today)
            tap(findChild(row(id), "textArea"))
            const field = findChild(row(id), "editField")
            tryVerify(() => field.activeFocus)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            type(data.typed)
            compare(field.text, data.typed)
            keyClick(Qt.Key_Return)
            verify(!field.visible)
            compare(findChild(row(id), "textArea").children[0].text, "Buy milk")
            // A write after it: had the edit been sent, it would have been stored first.
            tap(findChild(row(id), "checkButton"))
            tryCompare(page, "events", ["isWritingMode:true", "isWritingMode:false", "todoComplete"])
            compare(storedTexts(TodoViewModel.Today), ["Buy milk"])
        }

        function test_swipeAndTapDelete() {
            makePage(["A", "B"], [])
            const [a] = ids(TodoViewModel.Today)
            const y = center(row(a)).y
            mousePress(root, 300, y)
            for (const x of [280, 250, 220, 200])
                mouseMove(root, x, y, -1, Qt.LeftButton)
            mouseRelease(root, 200, y)
            wait(600)
            mouseClick(root, 390 - 31, y)
            compare(page.presented, ["deletePopup"])
        }

        function test_longPressDragOntoAnotherRow() {
            makePage(["A", "B", "C"], ["S"])
            const [a, b, c] = ids(TodoViewModel.Today)
            const impacts = page.mediumImpacts()
            longPressDrag(center(row(a)), center(row(c)))
            verify(page.mediumImpacts() > impacts, "the reorder played a haptic")
            verify(!vm.isDragging)
            compare(ids(TodoViewModel.Today), [b, c, a])
            tryVerify(() => storedTexts(TodoViewModel.Today)[2] === "A")
            compare(storedTexts(TodoViewModel.Today), ["B", "C", "A"])
            verify(!findChild(view, "floatingRow").visible)
        }

        function test_rowsSlidingUnderTheFingerDoNotTurnTheMoveBack() {
            makePage(["A", "B", "C"], ["S"])
            const [a, b, c] = ids(TodoViewModel.Today)
            const x = center(row(a)).x
            mousePress(root, x, center(row(a)).y)
            tryVerify(() => vm.isDragging)
            mouseMove(root, x, topOf(row(b)) + 2, -1, Qt.LeftButton)
            tryVerify(() => ids(TodoViewModel.Today)[1] === a)
            wait(600)
            // Onto the next row: it starts up, the carried row down, and they pass each other.
            const top = topOf(row(c))
            mouseMove(root, x, top + 1, -1, Qt.LeftButton)
            // Once the carried row has begun to slide over the top of the other.
            tryVerify(() => topOf(row(a)) + row(a).height > top + 6)
            // Each move is handed to the drop targets at once (wait(0)), before the rows slide on.
            mouseMove(root, x, top + 4, -1, Qt.LeftButton)
            wait(0)
            // The finger outruns the carried row into the row still on its way up.
            mouseMove(root, x, top + 28, -1, Qt.LeftButton)
            wait(0)
            mouseRelease(root, x, top + 28, Qt.LeftButton, Qt.NoModifier, 100)
            compare(ids(TodoViewModel.Today), [b, c, a])
            tryVerify(() => [a, b, c].every(id => !row(id).isSliding))
        }

        function test_aRowArrivingUnderAStillFingerTakesTheDrag() {
            makePage(["A", "B", "C"], ["S"])
            const [a, b, c] = ids(TodoViewModel.Today)
            const start = center(row(a))
            mousePress(root, start.x, start.y)
            tryVerify(() => vm.isDragging)
            mouseMove(root, start.x, topOf(row(b)) + 2, -1, Qt.LeftButton)
            tryVerify(() => ids(TodoViewModel.Today)[1] === a)
            // Back up at once, onto the place the other row is still sliding to, and wait there.
            mouseMove(root, start.x, start.y, -1, Qt.LeftButton)
            tryVerify(() => ids(TodoViewModel.Today)[0] === a)
            mouseRelease(root, start.x, start.y, Qt.LeftButton, Qt.NoModifier, 100)
            compare(ids(TodoViewModel.Today), [a, b, c])
            tryVerify(() => storedTexts(TodoViewModel.Today)[0] === "A")
        }

        function test_longPressDragOntoTheOtherHeader() {
            // The someday section on top: its header stays under the finger as the day's list closes up.
            makePage(["A", "B"], ["S"], true)
            const header = findChild(view, "somedayHeader")
            longPressDrag(center(row(ids(TodoViewModel.Today)[0])), center(header))
            tryVerify(() => storedTexts(TodoViewModel.Someday).length === 2)
            compare(storedTexts(TodoViewModel.Today), ["B"])
            compare(storedTexts(TodoViewModel.Someday), ["S", "A"])
            tryCompare(vm.somedayTodoList, "count", 2)
            compare(texts(vm.todayTodoList), ["B"])
            compare(texts(vm.somedayTodoList), ["S", "A"])
        }

        function test_floatingCopyFollowsTheFinger() {
            makePage(["A", "B"], [])
            const [a] = ids(TodoViewModel.Today)
            const start = center(row(a))
            mousePress(root, start.x, start.y)
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            const floating = findChild(view, "floatingRow")
            verify(floating.visible)
            const before = floating.y
            mouseMove(root, start.x, start.y + 30, -1, Qt.LeftButton)
            mouseMove(root, start.x, start.y + 40, -1, Qt.LeftButton)
            compare(floating.y, before + 40)
            verify(findChild(row(a), "rowContent").opacity < 0.5)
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
            // The page shows its lists once a list has a to-do.
            tryVerify(() => findChild(view, "todayRows") !== null)
            compare(storedTexts(TodoViewModel.Today), ["First"])
            compare(storedTexts(TodoViewModel.Someday), [])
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
            tryVerify(() => findChild(view, "todayRows").itemAt(0).todoItem.todo === "Second")
            compare(storedTexts(TodoViewModel.Today), ["Second", "First"])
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
            const [a, b] = ids(TodoViewModel.Today)
            longPressDrag(center(row(a)), Qt.point(195, 700))
            compare(ids(TodoViewModel.Today), [b, a])
            tryVerify(() => storedTexts(TodoViewModel.Today)[1] === "A")
            compare(storedTexts(TodoViewModel.Today), ["B", "A"])
        }

        // A long list makes items only for the rows within a screen of what the page shows; the
        // others keep their places as space, and the wheel brings their items as they come near.
        function test_rowsAreBuiltAsTheyComeNear() {
            const someday = []
            for (let n = 0; n < 100; ++n)
                someday.push("Later " + n)
            page.setPinSomeday(false)
            stored.replace(["Now"], someday, day())
            view = createTemporaryObject(pageComponent, root)
            vm = view.viewModel
            tryCompare(vm.somedayTodoList, "count", 100)
            const rows = findChild(view, "somedayRows")
            const item = text => {
                for (let n = 0; n < rows.count; ++n) {
                    if (rows.itemAt(n).todoItem.todo === text)
                        return rows.itemAt(n)
                }
                return null
            }
            tryVerify(() => item("Later 1") !== null)
            verify(rows.count < 50)
            verify(item("Later 99") === null)
            // Places in the rows' column, items or not, a row's height apart.
            tryVerify(() => item("Later 1").y > item("Later 0").y)
            const top = item("Later 0").y
            const pitch = item("Later 1").y - top
            compare(findChild(item("Later 0"), "rowContent").height, pitch)

            // Down to the last row with the wheel, as a user would, until it stands in its place.
            const lastShown = () => {
                const last = item("Later 99")
                return last !== null && last.y === top + 99 * pitch
                    && last.mapToItem(root, 0, last.height).y <= root.height
            }
            for (let turn = 0; turn < 500 && !lastShown(); ++turn) {
                mouseWheel(root, 200, 600, 0, -120)
                wait(16)
            }
            verify(lastShown())
            tryVerify(() => item("Later 0") === null)
            compare(item("Later 98").y, top + 98 * pitch)
            tap(findChild(item("Later 99"), "checkButton"))
            tryVerify(() => stored.someday().some(row => row.todo === "Later 99" && row.completed))
        }

        // A writer open above the day's rows pushes them down: the rows made are those that show
        // where they stand, the writer's height counted, when the page is scrolled on.
        function test_rowsUnderAnOpenWriterAreMadeWhereTheyShow() {
            const today = []
            for (let n = 0; n < 40; ++n)
                today.push("Row " + n)
            makePage(today, [])
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            tryVerify(() => findChild(view, "writeField")?.activeFocus)
            const rows = findChild(view, "todayRows")
            let flickable = rows
            while (flickable.flickableDirection === undefined)
                flickable = flickable.parent
            const firstTop = () => rows.itemAt(0).mapToItem(root, 0, 0).y
            // The writer's slide has ended once the first row stands still.
            let last = NaN
            tryVerify(() => { const now = firstTop(); const still = now === last; last = now; return still }, 5000, "settled")
            // Halfway down, the writer above the view.
            flickable.contentY = 600
            verify(findChild(view, "writeField") !== null)
            const viewTop = flickable.mapToItem(root, 0, 0).y
            const viewBottom = viewTop + flickable.height
            const made = () => {
                let top = Infinity
                let bottom = -Infinity
                for (let n = 0; n < rows.count; ++n) {
                    const item = rows.itemAt(n)
                    top = Math.min(top, item.mapToItem(root, 0, 0).y)
                    bottom = Math.max(bottom, item.mapToItem(root, 0, item.height).y)
                }
                return { top, bottom }
            }
            waitForRendering(view)
            const covered = made()
            verify(covered.top <= viewTop, `rows made from ${covered.top}, the view from ${viewTop}`)
            verify(covered.bottom >= viewBottom, `rows made to ${covered.bottom}, the view to ${viewBottom}`)
        }

        // The page reads the store when it comes into view and again after each creation.
        function test_loadsOnAppearAndOnReloadCalendar() {
            makePage(["A"], ["S"])
            compare(findChild(view, "todayRows").itemAt(0).todoItem.todo, "A")
            compare(findChild(view, "somedayRows").itemAt(0).todoItem.todo, "S")
            const reloads = createTemporaryObject(spyComponent, root, { target: vm.todayTodoList })
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            type("New")
            keyClick(Qt.Key_Return)
            tryVerify(() => page.events.indexOf("reloadCalendar") >= 0)
            tryVerify(() => reloads.count > 0)
            compare(texts(vm.todayTodoList), ["New", "A"])
        }
    }

    Component {
        id: spyComponent
        SignalSpy {
            signalName: "assigned"
        }
    }
}
