pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The to-do page under the home screen's calendar: one scroll area with the empty state or
// the two lists. It owns the page's view model, loads the selected day's lists when it comes
// into view, when the day changes and on `reloadCalendar`, turns a creation into the reload
// event, collapses the calendar when the page is dragged up, applies
// the someday-on-top setting and takes drops on its free area into the end of the lower list.
Item {
    id: root

    // The root state's members the page works with.
    required property ZorimControl control
    required property CalendarControl calendarControl
    required property ZorimUserDefaultState userDefaults
    // The watch link, told whenever the someday-on-top setting is applied; optional.
    property WatchCommandSender watchConnection: null
    readonly property TodoViewModel viewModel: TodoViewModel {
        control: root.control
        userDefaults: root.userDefaults
    }
    readonly property bool showsSomedayTodoUpside: somedayTodoUpside.showsSomedayTodoUpside
    // The first load has answered; until then the page shows nothing rather than a wrong state.
    readonly property bool isLoaded: root.viewModel.isLoaded
    readonly property bool showsEmptyState: root.viewModel.somedayTodoList.count === 0
                                            && root.viewModel.todayTodoList.count === 0

    QtObject {
        id: viewState
        // What the content shows, switched by showContent() only.
        property bool showsEmptyView: true
    }

    TodoPageBus {
        id: pageBus
        control: root.control
    }

    // The keyboard goes to the day's list.
    function focusDayList() {
        const list = listContent.itemAt(0) as TodoListView
        if (list)
            list.focusDayList()
        else
            (emptyContent.itemAt(0) as TodoEmptyView)?.focusAddButton()
    }

    // Writing begins in the day's list, as its add button begins it.
    function startWriting() {
        const list = listContent.itemAt(0) as TodoListView
        if (list)
            list.startWriting(TodoViewModel.Today, "")
        else
            (emptyContent.itemAt(0) as TodoEmptyView)?.startWriting()
    }

    function reload() {
        root.viewModel.fetch(root.calendarControl.currentSelectedDate)
    }

    // Writing begun in the empty state goes on in the day's list that takes its place.
    function showContent() {
        const emptyView = emptyContent.itemAt(0) as TodoEmptyView
        const keepsWriting = !root.showsEmptyState && (emptyView?.isWritingMode ?? false)
        const draft = keepsWriting ? emptyView.handOverWriting() : ""
        const keepsFocus = !keepsWriting && root.holdsFocus()
        viewState.showsEmptyView = root.showsEmptyState
        if (keepsWriting)
            (listContent.itemAt(0) as TodoListView).startWriting(TodoViewModel.Today, draft)
        // The keyboard stays on the page whose content it was on.
        if (keepsFocus)
            root.focusDayList()
    }

    function holdsFocus(): bool {
        for (let item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return true
        }
        return false
    }

    onShowsEmptyStateChanged: showContent()

    SomedayTodoUpside {
        id: somedayTodoUpside
        userDefaults: root.userDefaults
        watchConnection: root.watchConnection
    }

    Component.onCompleted: {
        showContent()
        reload()
    }

    Connections {
        target: pageBus
        function onReloadCalendar() {
            root.reload()
        }
    }

    Connections {
        target: root.calendarControl
        function onSelectedDate(date: date) {
            root.viewModel.fetch(date)
        }
    }

    Connections {
        target: root.viewModel
        function onResult(result: int, type: int) {
            if (result === TodoViewModel.DidSuccessCreate)
                pageBus.executeReloadCalendar()
        }
    }

    // The free area of the page, below its content: a drop here goes to the end of the lower
    // list. The gaps that open between moving rows do not count.
    DropArea {
        id: freeArea
        objectName: "pageDropArea"

        property bool isOverFreeArea: false

        function follow(y: real) {
            const isFree = y >= content.mapToItem(root, 0, content.height).y
            if (isFree && !isOverFreeArea && root.viewModel.isDragging)
                root.viewModel.dragEnter(root.showsSomedayTodoUpside ? TodoViewModel.Today : TodoViewModel.Someday, "")
            isOverFreeArea = isFree
        }

        anchors.fill: parent
        onEntered: drag => follow(drag.y)
        onPositionChanged: drag => follow(drag.y)
        onExited: isOverFreeArea = false
    }

    TrackableScrollView {
        id: scrollView
        anchors.fill: parent
        onUp: root.calendarControl.changeCalendarExpand(false)

        // Either the empty state or the lists, built afresh at each switch. Qt 6.4's Loader
        // cannot build this file's bound components; a Repeater of at most one can.
        Column {
            id: content
            width: scrollView.width

            Repeater {
                id: emptyContent
                model: root.isLoaded && viewState.showsEmptyView ? 1 : 0

                TodoEmptyView {
                    width: scrollView.width
                    viewModel: root.viewModel
                    calendarControl: root.calendarControl
                    control: root.control
                }
            }

            Repeater {
                id: listContent
                model: root.isLoaded && !viewState.showsEmptyView ? 1 : 0

                TodoListView {
                    width: scrollView.width
                    viewModel: root.viewModel
                    calendarControl: root.calendarControl
                    bus: pageBus
                    dragLayer: pageDragLayer
                    flickable: scrollView.flickable
                    showsSomedayTodoUpside: root.showsSomedayTodoUpside
                }
            }
        }

        // The blank area under the lists, down to the page's bottom: a tap there ends writing.
        CompletionTouchModifier {
            objectName: "blankArea"
            y: content.height
            width: scrollView.width
            height: Math.max(0, scrollView.height - content.height)
            control: root.control
        }
    }

    DraggingTodoLayer {
        id: pageDragLayer
        anchors.fill: parent
        viewModel: root.viewModel
        calendarControl: root.calendarControl
        flickable: scrollView.flickable
    }
}
