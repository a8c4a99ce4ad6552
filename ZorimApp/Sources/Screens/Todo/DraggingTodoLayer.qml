import QtQuick
import ZorimApp

// The page-wide part of the to-do drag: lies over the page, follows the finger once a row
// has been picked up, carries a floating copy of that row, scrolls the page near its top and
// bottom edges and drops (or ends the drag) when the finger lifts. It never takes the finger
// away from what lies below.
Item {
    id: root

    property TodoViewModel viewModel
    property CalendarControl calendarControl
    // The page's scrolling, held still while a row is carried.
    property Flickable flickable
    readonly property alias isCarrying: viewState.isCarrying
    readonly property alias floatingRow: floating

    QtObject {
        id: design
        readonly property real edgeZone: 56
        readonly property real edgeScrollStep: 6
        readonly property int edgeScrollInterval: 16
        readonly property real floatingScale: 1.03
        readonly property real floatingOpacity: 0.95
        readonly property color floatingBorderColor: Colors.gray300
    }

    QtObject {
        id: viewState
        property bool isCarrying: false
        // Where the finger holds the row, in the row's own points.
        property point grabOffset
        property point finger
        property bool nudge: false
    }

    // Picks up the row `rowItem` standing for `todoId`, held at `scenePosition`.
    function begin(todoId: string, rowItem: Item, scenePosition: point) {
        if (viewState.isCarrying)
            return
        root.viewModel.startDrag(todoId)
        const origin = rowItem.mapToItem(root, 0, 0)
        viewState.finger = root.mapFromItem(null, scenePosition.x, scenePosition.y)
        viewState.grabOffset = Qt.point(viewState.finger.x - origin.x, viewState.finger.y - origin.y)
        floating.width = rowItem.width
        floating.height = rowItem.height
        place()
        viewState.isCarrying = true
    }

    function place() {
        floating.x = viewState.finger.x - viewState.grabOffset.x
        // A hair's shift makes the targets under a finger that stands still look again.
        floating.y = viewState.finger.y - viewState.grabOffset.y + (viewState.nudge ? 0.01 : 0)
    }

    // Has the targets under a finger that stands still looked at again: the page scrolled, or
    // a row arrived where it slid to.
    function lookAgain() {
        if (!viewState.isCarrying)
            return
        viewState.nudge = !viewState.nudge
        place()
    }

    function finish() {
        if (!viewState.isCarrying)
            return
        const dropped = floating.Drag.target !== null
        viewState.isCarrying = false
        if (dropped)
            root.viewModel.drop(root.calendarControl.currentSelectedDate)
        else
            root.viewModel.endDrag()
    }

    // The page holds still while a row is carried. A binding rather than a write: Qt 6.4
    // compiles no write to a property of Qt's own types, which are not final.
    Binding {
        target: root.flickable
        property: "interactive"
        value: false
        when: viewState.isCarrying && root.flickable !== null
    }

    PointHandler {
        id: finger
        onPointChanged: {
            if (!viewState.isCarrying || !active)
                return
            const position = point.scenePosition
            viewState.finger = root.mapFromItem(null, position.x, position.y)
            root.place()
        }
        onActiveChanged: {
            if (!active)
                root.finish()
        }
        onCanceled: root.finish()
    }

    Timer {
        interval: design.edgeScrollInterval
        repeat: true
        running: viewState.isCarrying && !!root.flickable
        onTriggered: {
            const scroll = root.flickable
            const y = root.mapToItem(scroll, viewState.finger.x, viewState.finger.y).y
            const maximum = Math.max(0, scroll.contentHeight - scroll.height)
            let contentY = scroll.contentY
            if (y < design.edgeZone)
                contentY = Math.max(0, contentY - design.edgeScrollStep)
            else if (y > scroll.height - design.edgeZone)
                contentY = Math.min(maximum, contentY + design.edgeScrollStep)
            if (contentY === scroll.contentY)
                return
            scroll.contentY = contentY
            root.lookAgain()
        }
    }

    Rectangle {
        id: floating
        objectName: "floatingRow"
        visible: viewState.isCarrying
        scale: design.floatingScale
        opacity: design.floatingOpacity
        color: Colors.white
        border.color: design.floatingBorderColor
        border.width: 1

        Drag.active: viewState.isCarrying
        Drag.hotSpot: viewState.grabOffset

        TodoItemRowView {
            width: parent.width
            todoItem: root.viewModel.draggingTodo
            enabled: false
        }
    }
}
