pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The two lists of the to-do page, the selected day's and the someday list, each a section
// of a header, an inline writer while a to-do is written into it, and its rows. Rows are
// completed, renamed, swiped open for deletion and dragged between places and lists; the
// headers and the someday hint row take drops. With `showsSomedayTodoUpside` the someday
// section comes first.
Item {
    id: root

    property TodoViewModel viewModel
    property CalendarControl calendarControl
    property TodoPageBus bus
    property DraggingTodoLayer dragLayer
    // The page's scrolling, which shows a part of the lists.
    property Flickable flickable
    property bool showsSomedayTodoUpside: false
    readonly property alias isWritingMode: viewState.isWritingMode
    readonly property alias writingTodoType: viewState.writingTodoType

    implicitWidth: 390
    implicitHeight: design.topPadding + somedaySection.height + todaySection.height

    QtObject {
        id: design
        readonly property real topPadding: 20
        readonly property real contentSpace: 28
        readonly property color someDayEmptyTextColor: Colors.gray700
        readonly property real someDayEmptyTextFontSize: 15
        readonly property real somedayEmptyWidth: 300
        readonly property real somedayEmptyTopPadding: 16
        readonly property real somedayEmptyBottomPadding: 14
        readonly property real alphaInReorder: 0.4
        readonly property real rowsTopPadding: 6
        readonly property int reorderDuration: 500
        // A row view's height: its line and the divider under it.
        readonly property real rowHeight: 62
    }

    // What the page's scroll view shows, in this item's coordinates.
    QtObject {
        id: shown
        readonly property Flickable flickable: root.flickable
        readonly property real top: flickable ? flickable.contentY - root.y : 0
        readonly property real bottom: flickable ? top + flickable.height : 0
    }

    QtObject {
        id: viewStrings
        readonly property string dragDescription: "todo_list_drag_description"
    }

    QtObject {
        id: viewState
        property bool isWritingMode: false
        // The list whose header started writing; -1 before any. Kept after writing ends.
        property int writingTodoType: -1
        // The row whose option sheet was opened from the keyboard; null for none.
        property Item sheetRow: null
        // Where that row was when it left its list under the sheet: the keyboard goes there
        // once the sheet closes. Null for none.
        property Repeater leftRows: null
        property int leftIndex: -1
        // The to-do whose row has the keyboard, or had it when a presentation over the page
        // took it; its row stays made wherever the list scrolls. Empty for none.
        property string keyTodoId: ""
        // A row is named by this and its to-do's id.
        readonly property string rowNamePrefix: "row_"
        // The to-do whose row left its list with the keyboard; empty for none.
        property string leftTodoId: ""

        onIsWritingModeChanged: {
            root.bus.control.executeIsWritingMode(null, isWritingMode)
            root.calendarControl.changeCalendarExpand(false)
        }
    }

    // `draft`: text typed in a writer this list took over from, to go on with; empty for none.
    function startWriting(type: int, draft: string) {
        const other = writerOf(type === TodoViewModel.Today ? TodoViewModel.Someday : TodoViewModel.Today)
        if (other)
            other.handOver()
        viewState.writingTodoType = type
        viewState.isWritingMode = true
        const writing = writerOf(type)
        if (writing && draft)
            writing.goOnWith(draft)
    }

    function writerOf(type: int): TodoWritingView {
        const writers = type === TodoViewModel.Today ? todayWriter : somedayWriter
        return writers.itemAt(0) as TodoWritingView
    }

    // A row moved one place by keys, as a drag over its neighbour moves it; from the end of its
    // list that faces the other list, into the near end of that one, as a drag onto it moves
    // it, asking first where the to-do would lose its repeat or D-day.
    function moveByKey(type: int, todoId: string, step: int) {
        const list = listOf(type)
        const from = list.rowOf(todoId)
        const to = from + step
        if (from < 0)
            return
        if (to >= 0 && to < list.count) {
            root.viewModel.startDrag(todoId)
            root.viewModel.dragEnter(type, list.todoIdAt(to))
            root.viewModel.drop(root.calendarControl.currentSelectedDate)
            return
        }
        const intoUpper = step < 0
        if ((type === upperType()) === intoUpper)
            return
        const other = otherType(type)
        root.viewModel.startDrag(todoId)
        // In at the other list's end, then over its first row when that list lies below.
        root.viewModel.dragEnter(other, "")
        if (!intoUpper)
            root.viewModel.dragEnter(other, listOf(other).todoIdAt(0))
        root.viewModel.drop(root.calendarControl.currentSelectedDate)
    }

    // The keyboard goes to the day's list: its first row, or its add button when it has none;
    // after a row left under the sheet, to the row that took its place.
    function focusDayList() {
        if (viewState.leftRows) {
            focusPlace(viewState.leftRows, viewState.leftIndex)
            viewState.leftRows = null
            return
        }
        const first = findRowText(todaySection)
        if (first)
            first.forceActiveFocus()
        else
            todayHeader.focusAddButton()
    }

    // A row that left its list while it had the keyboard, or while its sheet had it, hands
    // the keyboard to the row that took its place, or to its list's add button; a to-do that
    // went to the other list takes it along there.
    function keepKeyboard(rows: Repeater, index: int, row: Item) {
        if (hadKeyboard(row)) {
            viewState.leftTodoId = idOfRow(row)
            focusPlace(rows, index)
            followLeftLater.restart()
        } else if (row === viewState.sheetRow) {
            viewState.sheetRow = null
            viewState.leftRows = rows
            viewState.leftIndex = index
        }
    }

    // Whether the row had the keyboard as it left: by then the keyboard has fallen back to the
    // page around it.
    function hadKeyboard(row: Item): bool {
        return holdsKeyboard(row) || (idOfRow(row) === viewState.keyTodoId && !isOnControl(root.Window.activeFocusItem))
    }

    function idOfRow(row: Item): string {
        return row.objectName.slice(viewState.rowNamePrefix.length)
    }

    // Whether the keyboard is on the item or on a control inside it.
    function holdsKeyboard(item: Item): bool {
        for (let at = root.Window.activeFocusItem; at; at = at.parent) {
            if (at === item)
                return true
        }
        return false
    }

    function focusPlace(rows: Repeater, index: int) {
        const next = rows.itemAt(Math.min(index, rows.count - 1))
        const text = next ? findRowText(next) : null
        if (text)
            text.forceActiveFocus()
        else
            (rows === somedayRows ? somedayHeader : todayHeader).focusAddButton()
    }

    function findRowText(item: Item): Item {
        return findNamed(item, "textArea")
    }

    // The keyboard belongs to a to-do: whichever row has it, that to-do's row is kept, and
    // what has it in the lists is scrolled into sight. What a presentation over the page takes
    // leaves it as it was, to come back to.
    function followKeyboard() {
        const focused = root.Window.activeFocusItem
        if (focused === null || isPresented(focused))
            return
        const row = rowOf(focused)
        viewState.keyTodoId = row ? idOfRow(row) : ""
        if (row)
            showPlaceInSight(row.parent === todayRows.parent ? TodoViewModel.Today : TodoViewModel.Someday,
                             viewState.keyTodoId)
        else if (holdsKeyboard(root))
            showInSight(focused, 0, focused.height)
    }

    // Scrolls the page to the place of the to-do's row, told from its place in its list: a row
    // the windows have just made may not be laid out yet.
    function showPlaceInSight(type: int, todoId: string) {
        const at = listOf(type).rowOf(todoId)
        const rowsTop = type === TodoViewModel.Today ? todayNear.rowsTop : somedayNear.rowsTop
        if (at >= 0)
            showInSight(root, rowsTop + at * design.rowHeight, design.rowHeight)
    }

    // Scrolls the page the least that shows the span, given in the item's coordinates.
    function showInSight(item: Item, spanY: real, spanHeight: real) {
        if (root.flickable)
            scroll(root.flickable, item, spanY, spanHeight)
    }

    function scroll(page: Flickable, item: Item, spanY: real, spanHeight: real) {
        const top = item.mapToItem(page.contentItem, 0, spanY).y
        const wanted = Math.min(top, Math.max(page.contentY, top + spanHeight - page.height))
        page.contentY = Math.max(0, Math.min(wanted, page.contentHeight - page.height))
    }

    function listOf(type: int): TodoListModel {
        return type === TodoViewModel.Today ? root.viewModel.todayTodoList : root.viewModel.somedayTodoList
    }

    function otherType(type: int): int {
        return type === TodoViewModel.Today ? TodoViewModel.Someday : TodoViewModel.Today
    }

    // The list shown above the other one.
    function upperType(): int {
        return root.showsSomedayTodoUpside ? TodoViewModel.Someday : TodoViewModel.Today
    }

    // The keyboard goes to the named control of the to-do's row, or to the row's text where it
    // shows no such control; the row's place is scrolled into sight first, which makes the row.
    function focusRow(type: int, todoId: string, name: string): bool {
        if (listOf(type).rowOf(todoId) < 0)
            return false
        showPlaceInSight(type, todoId)
        const rows = type === TodoViewModel.Today ? todayRows : somedayRows
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row && row.objectName === viewState.rowNamePrefix + todoId) {
                const control = findNamed(row, name) ?? findRowText(row)
                control?.forceActiveFocus(Qt.TabFocusReason)
                return control !== null
            }
        }
        return false
    }

    // The first or last to-do of the list, when it has any.
    function focusEnd(type: int, last: bool, name: string): bool {
        const list = listOf(type)
        return list.count > 0 && focusRow(type, list.todoIdAt(last ? list.count - 1 : 0), name)
    }

    // Tab from a row's last control and Shift+Tab from its first go on to the next or the
    // previous to-do of its list, wherever its row is; at the list's ends the keys go on as
    // the items are ordered.
    function walkByTab(type: int, todoId: string, step: int): bool {
        const next = listOf(type).rowOf(todoId) + step
        return next >= 0 && next < listOf(type).count
            && focusRow(type, listOf(type).todoIdAt(next), step > 0 ? "checkButton" : "moreButton")
    }

    // Up and Down go to the same control of the row above or below, into the other list at
    // the end of one; a field being edited keeps its keys.
    function walkByArrow(type: int, todoId: string, step: int): bool {
        const focused = root.Window.activeFocusItem
        if (focused === null || isField(focused))
            return false
        const name = nameOf(focused)
        const next = listOf(type).rowOf(todoId) + step
        if (next >= 0 && next < listOf(type).count)
            return focusRow(type, listOf(type).todoIdAt(next), name)
        const other = otherType(type)
        const goesDown = step > 0
        return (type === upperType()) === goesDown && focusEnd(other, !goesDown, name)
    }

    function isField(item: Item): bool {
        return (item as TextInput) !== null
    }

    // Whether the item is a control or field that takes the keys, not a scope holding them.
    function isOnControl(item: Item): bool {
        return item !== null && (item.activeFocusOnTab || isField(item))
    }

    function nameOf(item: Item): string {
        return item.objectName
    }

    // Tab from a header goes on to its list's first row, wherever it is, unless its writer
    // stands first; Shift+Tab from the lower header goes back to the upper list's last row.
    function enterRows(type: int): bool {
        return !(viewState.isWritingMode && viewState.writingTodoType === type) && focusEnd(type, false, "checkButton")
    }

    function leaveRowsBackward(type: int): bool {
        const other = otherType(type)
        return type !== upperType() && focusEnd(other, true, "moreButton")
    }

    // The first shown item of that name inside the item.
    function findNamed(item: Item, name: string): Item {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name && child.visible)
                return child
            const found = findNamed(child, name)
            if (found)
                return found
        }
        return null
    }

    function isPresented(item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if ((at as PresentModifier) !== null)
                return true
        }
        return false
    }

    // The row of this list the item lies in; null for none.
    function rowOf(item: Item): Item {
        for (let at = item; at && at !== root; at = at.parent) {
            if (at.objectName.startsWith(viewState.rowNamePrefix) && (at.parent === todayRows.parent || at.parent === somedayRows.parent))
                return at
        }
        return null
    }

    // Once the change that moved the keyboard has settled: a row made or let go of by the
    // windows can move it again.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            followLater.restart()
        }
    }

    Timer {
        id: followLater
        interval: 0
        onTriggered: root.followKeyboard()
    }

    // A to-do that left its list with the keyboard for the other list takes the keyboard along,
    // once it is there, unless something else has it by then.
    function followLeftTodo() {
        const leftId = viewState.leftTodoId
        viewState.leftTodoId = ""
        if (!holdsKeyboard(root))
            return
        if (listOf(TodoViewModel.Today).rowOf(leftId) >= 0)
            focusRow(TodoViewModel.Today, leftId, "textArea")
        else if (listOf(TodoViewModel.Someday).rowOf(leftId) >= 0)
            focusRow(TodoViewModel.Someday, leftId, "textArea")
    }

    Timer {
        id: followLeftLater
        interval: 0
        onTriggered: root.followLeftTodo()
    }

    // Tab follows the order of the items: the section shown below moves to the end of them,
    // as an item given a parent again does.
    function orderSections() {
        const lower = root.showsSomedayTodoUpside ? todaySection : somedaySection
        lower.parent = null
        lower.parent = root
    }

    onShowsSomedayTodoUpsideChanged: orderSections()
    Component.onCompleted: orderSections()

    function isDragged(todoId: string): bool {
        return root.viewModel.draggingTodoId === todoId
    }

    // The rows of each list that the page shows, told from where the list's rows begin, so
    // that a list of a thousand to-dos costs what a screenful does.
    TodoListWindow {
        id: somedayNear
        source: root.viewModel.somedayTodoList
        keptId: viewState.keyTodoId
        first: shown.flickable ? Math.floor((shown.top - rowsTop) / design.rowHeight) : 0
        end: shown.flickable ? Math.ceil((shown.bottom - rowsTop) / design.rowHeight) : root.viewModel.somedayTodoList.count
        readonly property real rowsTop: somedaySection.y + somedayRowsArea.y + design.rowsTopPadding
    }

    TodoListWindow {
        id: todayNear
        source: root.viewModel.todayTodoList
        keptId: viewState.keyTodoId
        first: shown.flickable ? Math.floor((shown.top - rowsTop) / design.rowHeight) : 0
        end: shown.flickable ? Math.ceil((shown.bottom - rowsTop) / design.rowHeight) : root.viewModel.todayTodoList.count
        // The day's writer stands above its rows.
        property Item writerItem: null
        readonly property real rowsTop: todaySection.y + todayRowsArea.y + design.rowsTopPadding
                                        + (writerItem ? writerItem.height : 0)
    }

    Connections {
        target: root.viewModel
        function onChangeTypeConfirmationNeeded(sourceTodo: todoModel, destinationTodo: todoModel) {
            root.viewModel.presentChangeTypePopup(sourceTodo, destinationTodo,
                                                  root.calendarControl.currentSelectedDate)
        }
    }

    Connections {
        target: root.bus
        function onDeleteRepeat() {
            root.viewModel.reset()
        }
    }

    // The someday section.
    Column {
        id: somedaySection
        objectName: "somedaySection"
        width: root.width
        y: design.topPadding + (root.showsSomedayTodoUpside ? 0 : todaySection.height)
        topPadding: root.showsSomedayTodoUpside ? 0 : design.contentSpace

        DraggingTodoModifier {
            width: parent.width
            viewModel: root.viewModel
            listType: TodoViewModel.Someday
            allowsDrag: false
            dragLayer: root.dragLayer

            TodoHeaderView {
                id: somedayHeader
                objectName: "somedayHeader"
                onLeaving: (event, step) => event.accepted = step > 0 ? root.enterRows(TodoViewModel.Someday)
                                                                       : root.leaveRowsBackward(TodoViewModel.Someday)
                width: parent.width
                isWritingMode: viewState.isWritingMode && viewState.writingTodoType === TodoViewModel.Someday
                type: TodoViewModel.Someday
                calendarControl: root.calendarControl
                control: root.bus.control
                onAdd: root.startWriting(TodoViewModel.Someday, "")
            }
        }

        // Qt 6.4's Loader cannot build this file's bound components; a Repeater of at most
        // one can.
        Repeater {
            id: somedayWriter
            model: viewState.isWritingMode && viewState.writingTodoType === TodoViewModel.Someday ? 1 : 0
            delegate: writer
        }

        DraggingTodoModifier {
            objectName: "somedayHint"
            visible: !(viewState.isWritingMode && viewState.writingTodoType === TodoViewModel.Someday)
                     && root.viewModel.somedayTodoList.count === 0
            width: parent.width
            height: visible ? implicitHeight : 0
            viewModel: root.viewModel
            listType: TodoViewModel.Someday
            allowsDrag: false
            dragLayer: root.dragLayer

            Item {
                width: root.width
                height: design.somedayEmptyTopPadding + hintText.implicitHeight + design.somedayEmptyBottomPadding

                Text {
                    id: hintText
                    y: design.somedayEmptyTopPadding
                    width: design.somedayEmptyWidth
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: Localization.localized(viewStrings.dragDescription)
                    color: design.someDayEmptyTextColor
                    font.pixelSize: design.someDayEmptyTextFontSize
                }
            }
        }

        CompletionTouchModifier {
            id: somedayRowsArea
            width: parent.width
            control: root.bus.control

            Column {
                width: root.width
                topPadding: design.rowsTopPadding
                bottomPadding: somedayNear.after * design.rowHeight
                move: root.viewModel.isDragging ? reorder : null

                Item {
                    width: root.width
                    height: somedayNear.before * design.rowHeight
                }

                Repeater {
                    id: somedayRows
                    objectName: "somedayRows"
                    model: somedayNear.rows
                    delegate: row
                    onItemRemoved: (index, item) => root.keepKeyboard(somedayRows, index, item)
                }
            }
        }
    }

    // The day's section.
    Column {
        id: todaySection
        objectName: "todaySection"
        width: root.width
        y: design.topPadding + (root.showsSomedayTodoUpside ? somedaySection.height : 0)
        topPadding: root.showsSomedayTodoUpside ? design.contentSpace : 0

        DraggingTodoModifier {
            width: parent.width
            viewModel: root.viewModel
            listType: TodoViewModel.Today
            allowsDrag: false
            dragLayer: root.dragLayer

            TodoHeaderView {
                id: todayHeader
                objectName: "todayHeader"
                onLeaving: (event, step) => event.accepted = step > 0 ? root.enterRows(TodoViewModel.Today)
                                                                       : root.leaveRowsBackward(TodoViewModel.Today)
                width: parent.width
                isWritingMode: viewState.isWritingMode && viewState.writingTodoType === TodoViewModel.Today
                type: TodoViewModel.Today
                calendarControl: root.calendarControl
                control: root.bus.control
                onAdd: root.startWriting(TodoViewModel.Today, "")
            }
        }

        CompletionTouchModifier {
            id: todayRowsArea
            width: parent.width
            control: root.bus.control

            Column {
                width: root.width
                topPadding: design.rowsTopPadding
                bottomPadding: todayNear.after * design.rowHeight
                move: root.viewModel.isDragging ? reorder : null

                Repeater {
                    id: todayWriter
                    model: viewState.isWritingMode && viewState.writingTodoType === TodoViewModel.Today ? 1 : 0
                    delegate: writer
                    onItemAdded: (index, item) => todayNear.writerItem = item
                    onItemRemoved: todayNear.writerItem = null
                }

                Item {
                    width: root.width
                    height: todayNear.before * design.rowHeight
                }

                Repeater {
                    id: todayRows
                    objectName: "todayRows"
                    model: todayNear.rows
                    delegate: row
                    onItemRemoved: (index, item) => root.keepKeyboard(todayRows, index, item)
                }
            }
        }
    }

    // Only rows moved by a drag slide to their places: rows of a settled list never pass over
    // each other, so a tap always lands on one row.
    Transition {
        id: reorder
        SequentialAnimation {
            PropertyAction {
                property: "isSliding"
                value: true
            }
            NumberAnimation {
                properties: "y"
                duration: design.reorderDuration
                easing.type: Easing.OutCubic
            }
            PropertyAction {
                property: "isSliding"
                value: false
            }
        }
    }

    Component {
        id: writer

        TodoWritingView {
            width: root.width
            // The list and the selected day as they are when writing starts.
            Component.onCompleted: {
                todoType = viewState.writingTodoType
                selectedDate = root.calendarControl.currentSelectedDate
            }
            showsDivider: root.viewModel.todayTodoList.count > 0
            viewModel: root.viewModel
            control: root.bus.control
            onIsShowChanged: viewState.isWritingMode = isShow
            onLeftByKey: (viewState.writingTodoType === TodoViewModel.Today ? todayHeader : somedayHeader).focusAddButton()
        }
    }

    Component {
        id: row

        Item {
            id: rowTarget

            required property string todoId
            required property int type
            required property todoModel todoItem
            // Set while the reorder slides the row to its place.
            property bool isSliding: false

            objectName: viewState.rowNamePrefix + todoId
            width: root.width
            height: design.rowHeight

            // The arrows its controls leave: on to the rows out of sight too.
            Keys.onUpPressed: event => event.accepted = event.modifiers === Qt.NoModifier
                                                         && root.walkByArrow(rowTarget.type, rowTarget.todoId, -1)
            Keys.onDownPressed: event => event.accepted = event.modifiers === Qt.NoModifier
                                                           && root.walkByArrow(rowTarget.type, rowTarget.todoId, 1)

            DraggingTodoModifier {
                objectName: "rowContent"
                width: root.width
                height: design.rowHeight
                viewModel: root.viewModel
                listType: rowTarget.type
                todoId: rowTarget.todoId
                dragLayer: root.dragLayer
                isSliding: rowTarget.isSliding
                opacity: root.isDragged(rowTarget.todoId) ? design.alphaInReorder : 1

                SwipeActionsModifier {
                    width: root.width
                    height: rowView.implicitHeight
                    control: root.bus.control
                    enabled: !root.viewModel.isDragging
                    onButtonAction: root.viewModel.presentDeletePopup(rowTarget.todoId)

                    Rectangle {
                        anchors.fill: parent
                        color: Colors.white
                    }

                    TodoItemRowView {
                        id: rowView
                        width: root.width
                        todoItem: rowTarget.todoItem
                        onMoveRequested: step => root.moveByKey(rowTarget.type, rowTarget.todoId, step)
                        onLeaving: (event, step) => event.accepted = root.walkByTab(rowTarget.type, rowTarget.todoId, step)
                        onComplete: root.viewModel.updateCompletion(rowTarget.todoId)
                        onEdit: text => root.viewModel.updateText(rowTarget.todoId, text)
                        onRepeatRequested: root.viewModel.presentRepeatSetting(rowTarget.todoId)
                        onMoreRequested: {
                            viewState.sheetRow = root.holdsKeyboard(rowTarget) ? rowTarget : null
                            root.viewModel.presentTodoSetting(rowTarget.todoId)
                        }
                        // An edit left for a writer of these lists: writing goes on there.
                        onWritingModeChanged: isWrite => {
                            if (isWrite || !viewState.isWritingMode)
                                root.viewModel.executeWritingMode(rowTarget.todoId, isWrite)
                        }
                    }
                }
            }
        }
    }
}
