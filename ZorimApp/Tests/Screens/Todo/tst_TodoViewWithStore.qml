import QtQuick
import QtTest
import ZorimApp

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
    }
}
