import QtQuick
import ZorimApp

// Stands in for the page's view model with the same QML face: two row models, the drag
// state and the operations, each applied at once to the rows and written down in `calls`.
QtObject {
    id: fake

    property ListModel todayTodoList: ListModel {}
    property ListModel somedayTodoList: ListModel {}
    property var draggingTodo: ({})
    readonly property bool isDragging: draggingTodo.todoId !== undefined
    // The lists are filled before a page reads them.
    readonly property bool isLoaded: true
    readonly property bool allCompletion: {
        for (let i = 0; i < todayTodoList.count; ++i) {
            if (!todayTodoList.get(i).completed)
                return false
        }
        return true
    }
    // Completed to-dos go to the end of their list.
    property bool reorderCompleteTodo: true
    property var calls: []
    property int nextId: 1

    signal result(int result, int type)
    signal changeTypeConfirmationNeeded(var sourceTodo, var destinationTodo)

    function record(call) {
        calls = calls.concat([call])
    }

    function todo(text, type, extra) {
        const id = "ID" + nextId++
        return Object.assign({ todoId: id, type: type, todo: text, completed: false, hasRepeat: false,
                               hasDday: false, ddayDate: new Date(0), date: new Date(0) }, extra || {})
    }

    // Fills a list with to-dos made by todo(); returns their ids.
    function fill(type, todos) {
        const list = listOf(type)
        list.clear()
        return todos.map(t => {
            list.append(t)
            return t.todoId
        })
    }

    function listOf(type) {
        return type === TodoViewModel.Today ? todayTodoList : somedayTodoList
    }

    function find(todoId) {
        for (const list of [todayTodoList, somedayTodoList]) {
            for (let i = 0; i < list.count; ++i) {
                if (list.get(i).todoId === todoId)
                    return { list: list, row: i }
            }
        }
        return null
    }

    function ids(type) {
        const list = listOf(type)
        const result = []
        for (let i = 0; i < list.count; ++i)
            result.push(list.get(i).todoId)
        return result
    }

    function copy(item) {
        return { todoId: item.todoId, type: item.type, todo: item.todo, completed: item.completed,
                 hasRepeat: item.hasRepeat, hasDday: item.hasDday, ddayDate: item.ddayDate, date: item.date }
    }

    function fetch(date) {
        record({ name: "fetch", date: date })
    }

    function create(text, type, date) {
        record({ name: "create", text: text, type: type, date: date })
        listOf(type).insert(0, todo(text, type))
        result(TodoViewModel.DidSuccessCreate, type)
    }

    function updateCompletion(todoId) {
        record({ name: "updateCompletion", todoId: todoId })
        const found = find(todoId)
        const completed = !found.list.get(found.row).completed
        found.list.setProperty(found.row, "completed", completed)
        if (completed && reorderCompleteTodo)
            found.list.move(found.row, found.list.count - 1, 1)
        result(TodoViewModel.DidSuccessUpdate, found.list.get(0).type)
    }

    function updateText(todoId, text) {
        record({ name: "updateText", todoId: todoId, text: text })
        const found = find(todoId)
        found.list.setProperty(found.row, "todo", text)
        result(TodoViewModel.DidSuccessUpdate, found.list.get(found.row).type)
    }

    function startDrag(todoId) {
        record({ name: "startDrag", todoId: todoId })
        const found = find(todoId)
        draggingTodo = copy(found.list.get(found.row))
    }

    function dragEnter(listType, targetTodoId) {
        record({ name: "dragEnter", listType: listType, todoId: targetTodoId })
        const dragged = find(draggingTodo.todoId)
        const target = targetTodoId.length > 0 ? find(targetTodoId) : null
        if (dragged && target && dragged.list === target.list) {
            dragged.list.move(dragged.row, target.row, 1)
            return
        }
        const moved = copy(dragged.list.get(dragged.row))
        dragged.list.remove(dragged.row, 1)
        moved.type = listType
        listOf(listType).append(moved)
    }

    function drop(selectedDate) {
        record({ name: "drop", date: selectedDate })
        const found = find(draggingTodo.todoId)
        draggingTodo = ({})
        result(TodoViewModel.DidSuccessUpdate, found.list.get(found.row).type)
    }

    function endDrag() {
        record({ name: "endDrag" })
        draggingTodo = ({})
    }

    function presentTodoSetting(todoId) { record({ name: "presentTodoSetting", todoId: todoId }) }
    function presentRepeatSetting(todoId) { record({ name: "presentRepeatSetting", todoId: todoId }) }
    function presentDeletePopup(todoId) { record({ name: "presentDeletePopup", todoId: todoId }) }
    function executeWritingMode(todoId, isWirte) {
        record({ name: "executeWritingMode", todoId: todoId, isWirte: isWirte })
    }
    function presentChangeTypePopup(sourceTodo, destinationTodo, selectedDate) {
        record({ name: "presentChangeTypePopup" })
    }
    function reset() { record({ name: "reset" }) }

    // The calls of one name, in order.
    function named(name) {
        return calls.filter(c => c.name === name)
    }
}
