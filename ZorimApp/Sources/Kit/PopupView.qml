import QtQuick
import ZorimApp

// Shows the caller's content, a dialog card, in the middle of the screen over a dimming layer.
// The caller owns `isShowing`; a tap on the dimming layer asks it to close through
// dismissRequested() only when `needsDismissOnBackgroundTap` is set. The content is built only
// while the popup shows (and while it leaves), is given the available width up to the maximum
// less the side padding, and brings its own background and shape.
Item {
    id: root

    property bool needsDismissOnBackgroundTap: false
    property bool isShowing: false
    property Component contentView
    signal dismissRequested()

    readonly property Item contentItem: content.item

    QtObject {
        id: design
        readonly property real contentHorizontalPadding: 27
        readonly property real maximumWidth: 375
        readonly property color dimming: Qt.rgba(Colors.gray900.r, Colors.gray900.g, Colors.gray900.b, 0.6)
        readonly property real insertionScale: 0.8
    }

    PresentTransition {
        id: presence
        isShowing: root.isShowing
    }

    Rectangle {
        anchors.fill: parent
        visible: presence.isPresented
        opacity: presence.opacity
        color: design.dimming

        // Leaving, it still takes the taps meant for it, so none reaches the page.
        OverlayInputBlocker {
            anchors.fill: parent
            onClicked: {
                if (root.isShowing && root.needsDismissOnBackgroundTap)
                    root.dismissRequested()
            }
        }
    }

    ContentSlot {
        id: content
        anchors.centerIn: parent
        width: Math.min(root.width, design.maximumWidth) - 2 * design.contentHorizontalPadding
        active: presence.isPresented
        sourceComponent: root.contentView
        opacity: presence.opacity
        scale: design.insertionScale + (1 - design.insertionScale) * presence.value

        // Touches and wheel turns on the content never reach the dimming layer; once the
        // popup leaves, its actions are over and it lies over them too.
        OverlayInputBlocker {
            anchors.fill: parent
            z: root.isShowing ? -1 : 1
        }
    }
}
