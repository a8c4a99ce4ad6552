import QtQuick
import ZorimApp

// Shows the caller's content as a sheet rising from the bottom edge over a dimmed backdrop.
// The caller owns `isShowing`; a backdrop tap, or a drag on the sheet's top strip that is
// long or fast enough, asks it to close through dismissRequested(). The content is built
// only while the sheet shows (and while it leaves) and brings its own background and shape.
Item {
    id: root

    property bool isShowing: false
    property Component contentView
    signal dismissRequested()

    // The sheet's offset below its resting position while the finger pulls it.
    readonly property real contentOrigin: offset.y
    readonly property Item contentItem: content.item

    QtObject {
        id: design
        readonly property color background: Qt.rgba(0, 0, 0, 0.6)
        readonly property real dragGestureHeight: 20
        readonly property color dragStrip: Qt.rgba(Colors.gray100.r, Colors.gray100.g, Colors.gray100.b, 0.01)
        readonly property real dragMinimumDistance: 10
        readonly property real dismissShareOfHeight: 0.5
        readonly property real dismissFlick: 100
        readonly property int settleDuration: 100
        // Momentum left after each millisecond once the finger lets go; the predicted
        // travel of a release at velocity v (points per second) is v * r / (1 - r) / 1000.
        readonly property real decelerationRate: 0.998
    }

    function predictedTravel(velocity: real): real {
        return velocity * design.decelerationRate / (1 - design.decelerationRate) / 1000
    }

    function moveSheet(y: real) {
        originAnimation.to = y
        originAnimation.restart()
    }

    function putSheetAtRest() {
        originAnimation.stop()
        offset.y = 0
    }

    onIsShowingChanged: {
        if (isShowing)
            putSheetAtRest()
    }

    PresentTransition {
        id: presence
        isShowing: root.isShowing
    }

    Rectangle {
        id: backdrop
        anchors.fill: parent
        visible: presence.isPresented
        opacity: presence.opacity
        color: design.background

        // Leaving, it still takes the taps meant for it, so none reaches the page.
        OverlayInputBlocker {
            anchors.fill: parent
            onClicked: {
                if (root.isShowing)
                    root.dismissRequested()
            }
        }
    }

    Item {
        id: sheet
        x: 0
        y: root.height - height + (1 - presence.value) * height
        width: root.width
        height: content.height
        visible: presence.isPresented

        onHeightChanged: root.putSheetAtRest()

        Item {
            id: offset
            width: parent.width
            height: parent.height

            // Touches and wheel turns on the sheet never reach the backdrop; once the sheet
            // leaves, its actions are over and it lies over them too.
            OverlayInputBlocker {
                anchors.fill: parent
                z: root.isShowing ? 0 : 1
            }

            ContentSlot {
                id: content
                width: parent.width
                active: presence.isPresented
                sourceComponent: root.contentView
            }
        }

        // The strip stays over the sheet's resting top edge while the content follows the finger.
        Rectangle {
            id: dragHandleBar
            width: parent.width
            height: design.dragGestureHeight
            color: design.dragStrip

            DragHandler {
                id: drag
                target: null
                xAxis.enabled: false
                dragThreshold: design.dragMinimumDistance
                enabled: root.isShowing

                property real pull: 0
                property real releaseVelocity: 0

                function follow() {
                    pull = centroid.scenePosition.y - centroid.scenePressPosition.y
                    releaseVelocity = centroid.velocity.y
                    if (pull >= 0)
                        root.moveSheet(pull)
                }

                // Every move, even one that repeats the last drag's translation.
                onCentroidChanged: {
                    if (active)
                        follow()
                }
                onActiveChanged: {
                    if (active) {
                        follow()
                        return
                    }
                    const flick = root.predictedTravel(releaseVelocity)
                    if (pull >= design.dismissShareOfHeight * sheet.height || flick >= design.dismissFlick)
                        root.dismissRequested()
                    else
                        root.moveSheet(0)
                }
            }
        }
    }

    NumberAnimation {
        id: originAnimation
        target: offset
        property: "y"
        duration: design.settleDuration
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.42, 0, 1, 1, 1, 1]
    }
}
