import QtQuick
import QtTest
import ZorimApp
import "../../Common/qml" as Common

// The page over its own view model and a real store: what the user writes, completes and
// drags is what the next load reads back.
Item {
    id: root
    width: 390
    height: 844

    TodoView {
        id: view
        width: root.width
        height: root.height
        control: page.control
        calendarControl: page.calendarControl
        userDefaults: page.userDefaults
    }

    SignalSpy {
        id: results
        target: view.viewModel
        signalName: "result"
    }

    SignalSpy {
        id: reloads
        signalName: "assigned"
    }

    SignalSpy {
        id: somedayReads
        target: view.viewModel.somedayTodoList
        signalName: "assigned"
    }

    Common.OverlongPaste {
        id: overlongPaste
    }

    TestCase {
        name: "TodoViewWithStore"
        when: windowShown

        function center(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }

        function tap(item) {
            const point = center(item)
            mouseClick(root, point.x, point.y)
        }

        function texts(list) {
            const result = []
            for (let i = 0; i < list.count; ++i)
                result.push(list.get(i).todo)
            return result
        }

        function rowAt(name, index) {
            return findChild(view, name).itemAt(index)
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_writeCompleteAndDrag() {
            const vm = view.viewModel
            page.setPinSomeday(false)
            stored.replace([], [], page.calendarControl.currentSelectedDate)
            view.reload()
            // A fresh store: the empty state, whose writer stores the first to-do of the day.
            tryVerify(() => view.isLoaded && view.showsEmptyState)
            tap(findChild(view, "emptyAddButton"))
            tryVerify(() => findChild(view, "writeField") && findChild(view, "writeField").activeFocus)
            type("Milk")
            keyClick(Qt.Key_Return)
            tryCompare(vm.todayTodoList, "count", 1)
            tryVerify(() => findChild(view, "todayRows") !== null)

            // Two more from the header's writer, each on top, the writer staying open.
            tap(findChild(findChild(view, "todayHeader"), "addButton"))
            const field = findChild(view, "writeField")
            tryVerify(() => field && field.activeFocus)
            for (const text of ["Bread", "Eggs"]) {
                type(text)
                keyClick(Qt.Key_Return)
                tryVerify(() => vm.todayTodoList.get(0).todo === text)
                verify(field.activeFocus)
            }
            compare(texts(vm.todayTodoList), ["Eggs", "Bread", "Milk"])
            keyClick(Qt.Key_Return)
            tryVerify(() => findChild(view, "writeField") === null)

            // Completing the top one moves it to the end, as stored.
            tap(findChild(rowAt("todayRows", 0), "checkButton"))
            tryVerify(() => vm.todayTodoList.get(2).todo === "Eggs")
            verify(vm.todayTodoList.get(2).completed)
            compare(texts(vm.todayTodoList), ["Bread", "Milk", "Eggs"])
            compare([0, 1].map(i => vm.todayTodoList.get(i).completed), [false, false])

            // Dragged onto the someday header, it becomes a someday to-do.
            const from = center(rowAt("todayRows", 0))
            const to = center(findChild(view, "somedayHeader"))
            mousePress(root, from.x, from.y)
            tryVerify(() => vm.isDragging)
            for (let i = 1; i <= 20; ++i)
                mouseMove(root, from.x + (to.x - from.x) * i / 20, from.y + (to.y - from.y) * i / 20, 20, Qt.LeftButton)
            results.clear()
            mouseRelease(root, to.x, to.y)
            tryCompare(vm, "isDragging", false)
            // The rows moved while hovering; the result comes once the move is stored and reloaded.
            tryCompare(results, "count", 1)
            compare(texts(vm.somedayTodoList), ["Bread"])
            compare(texts(vm.todayTodoList), ["Milk", "Eggs"])

            // What the store holds now, read afresh by the page...
            reloads.target = vm.somedayTodoList
            vm.fetch(page.calendarControl.currentSelectedDate)
            tryCompare(reloads, "count", 1)
            compare(texts(vm.somedayTodoList), ["Bread"])
            compare(texts(vm.todayTodoList), ["Milk", "Eggs"])
            compare([0, 1].map(i => vm.todayTodoList.get(i).index), [0, 1])
            // ...and on a context of its own: the day's list closed up behind the to-do that left it.
            const day = stored.today(page.calendarControl.currentSelectedDate)
            compare(day.map(row => row.todo), ["Milk", "Eggs"])
            compare(day.map(row => row.index), [0, 1])
            const someday = stored.someday()
            compare(someday.map(row => row.todo), ["Bread"])
            compare(someday.map(row => row.index), [0])
        }

        // Every field that takes a to-do's text stops at the most the store keeps: a paste is
        // cut there, typing stops there, and Return stores the text as the field shows it.
        function test_textFieldsStopAtTheLimit_data() {
            const header = name => findChild(findChild(view, name), "addButton")
            const writer = () => findChild(view, "writeField")
            const row = name => () => rowAt(name, 0)
            return [
                { tag: "today writer", tapped: () => header("todayHeader"), field: writer, list: "today",
                  stays: ["Seed today"] },
                { tag: "someday writer", tapped: () => header("somedayHeader"), field: writer, list: "someday",
                  stays: ["Seed someday"] },
                { tag: "today row", tapped: () => findChild(row("todayRows")(), "textArea"),
                  field: () => findChild(row("todayRows")(), "editField"), list: "today", stays: [] },
                { tag: "someday row", tapped: () => findChild(row("somedayRows")(), "textArea"),
                  field: () => findChild(row("somedayRows")(), "editField"), list: "someday", stays: [] }
            ]
        }

        function test_textFieldsStopAtTheLimit(data) {
            const day = page.calendarControl.currentSelectedDate
            stored.replace(["Seed today"], ["Seed someday"], day)
            // The rows of the seeds themselves, not those of an earlier read.
            somedayReads.clear()
            view.reload()
            tryVerify(() => somedayReads.count > 0 && texts(view.viewModel.todayTodoList).join() === "Seed today"
                      && texts(view.viewModel.somedayTodoList).join() === "Seed someday")
            tap(data.tapped())
            tryVerify(() => data.field()?.activeFocus)
            const expected = overlongPaste.fill(this, data.field())
            results.clear()
            keyClick(Qt.Key_Return)
            tryCompare(results, "count", 1)
            const storedTexts = (data.list === "today" ? stored.today(day) : stored.someday()).map(row => row.todo)
            compare(storedTexts.sort(), [expected].concat(data.stays).sort())
        }

        // A writer left open would take the next test's keys.
        function cleanup() {
            page.control.executeIsWritingMode(null, false)
            tryVerify(() => findChild(view, "writeField") === null)
        }
    }
}
