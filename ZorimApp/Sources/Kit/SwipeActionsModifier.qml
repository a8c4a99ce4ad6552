import QtQuick
import ZorimApp

// Gives one row a swipe to the left that uncovers a red delete area beyond its trailing edge.
// The row follows a leftward drag (an open row follows both ways) and, let go at or beyond
// 61 points, rests open 62 points to the left; otherwise it springs back. A tap on the red
// area reports buttonAction(type) and leaves the row as it is. An open row closes when writing
// mode is switched on anywhere. The row is the modifier's children.
//
// What this needs of `control`, the event bus:
//   signal isWritingMode(var todo, bool isWrite)
//       every writing-mode event, whoever announced it (todo: the row being edited or null)
Item {
    id: root

    enum SwipeActionType {
        Delete
    }

    property int type: SwipeActionsModifier.SwipeActionType.Delete
    property ZorimControl control
    signal buttonAction(int type)

    // The row's horizontal offset, never positive.
    readonly property real xOffset: motion.value
    readonly property alias willDelete: state.willDelete
    default property alias content: row.data

    implicitWidth: row.childrenRect.width
    implicitHeight: row.childrenRect.height

    QtObject {
        id: design
        readonly property real dragMinimumDistance: 10
        readonly property real releaseThreshold: -61
        readonly property real openOffset: -62
        readonly property color deleteAreaColor: Qt.rgba(1, 59 / 255, 48 / 255, 1)
        readonly property real trashTopPadding: 21
        readonly property real trashLeadingPadding: 23
        readonly property string trashImageName: "icTrash"
        readonly property real smoothResponse: 0.5
    }

    QtObject {
        id: state
        // The row's width, measured once.
        property real contentWidth: 0
        // Where the row came to rest at the last release: the base of the next drag.
        property real lastXOffset: 0
        property bool willDelete: false
    }

    function measure() {
        if (state.contentWidth === 0)
            state.contentWidth = width
    }
    onWidthChanged: measure()
    Component.onCompleted: measure()

    Spring {
        id: motion
        response: design.smoothResponse
        dampingFraction: 1
    }

    Connections {
        target: root.control
        function onIsWritingMode(todo: var, isWrite: bool) {
            if (isWrite)
                motion.to = 0
        }
    }

    Item {
        id: track
        x: motion.value
        width: root.width
        height: root.height

        Item {
            id: row
            width: root.width
            height: root.height
        }

        Rectangle {
            id: deleteArea
            x: row.width
            width: state.contentWidth
            height: parent.height
            color: design.deleteAreaColor

            Image {
                x: design.trashLeadingPadding
                y: design.trashTopPadding
                source: Localization.image(design.trashImageName)
            }

            MouseArea {
                anchors.fill: parent
                onClicked: root.buttonAction(root.type)
            }
        }
    }

    DragHandler {
        id: drag
        target: null
        yAxis.enabled: false
        dragThreshold: design.dragMinimumDistance

        // How far the finger has moved sideways, in the row's own points.
        function translationWidth(): real {
            const now = root.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
            const start = root.mapFromItem(null, centroid.scenePressPosition.x, centroid.scenePressPosition.y)
            return now.x - start.x
        }

        // The row moves with the finger in the same event, so the release below always
        // judges where the row really is.
        function follow() {
            const width = translationWidth()
            if (width < 0 || state.willDelete)
                motion.jump(Math.min(state.lastXOffset + width, 0))
        }

        // Every move, even one that repeats the last drag's translation.
        onCentroidChanged: {
            if (active)
                follow()
        }
        onActiveChanged: {
            if (active) {
                // The change that starts the drag moves the row too.
                follow()
                return
            }
            const opens = !(motion.value > design.releaseThreshold)
            motion.to = opens ? design.openOffset : 0
            state.willDelete = opens
            state.lastXOffset = opens ? design.openOffset : 0
        }
    }
}
