import QtQuick
import ZorimApp

// Lays a toast over the bottom centre of the item it fills. While `isShowing` is true the
// toast built by `builder` fades in; 2 seconds later, or at once when tapped, it asks the
// caller through dismissRequested() to set `isShowing` false. Each showing, and each new
// `content` while showing, builds the toast afresh and starts the 2 seconds again; a hidden
// toast has no timer running.
Item {
    id: root

    property bool isShowing: false
    property Component builder
    // What the toast presents, for the builder to read; assign a new value for a new toast.
    property var content
    // How long a toast stays by itself, in milliseconds.
    property int hideInterval: 2000
    signal dismissRequested()

    readonly property Item contentItem: toast.item

    function present() {
        toast.active = false
        toast.active = Qt.binding(() => presence.isPresented)
        hideTimer.restart()
    }

    onIsShowingChanged: {
        if (isShowing)
            present()
        else
            hideTimer.stop()
    }
    onContentChanged: {
        if (isShowing)
            present()
    }

    PresentTransition {
        id: presence
        isShowing: root.isShowing
    }

    Timer {
        id: hideTimer
        interval: root.hideInterval
        onTriggered: root.dismissRequested()
    }

    ContentSlot {
        id: toast
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        active: presence.isPresented
        sourceComponent: root.builder
        opacity: presence.opacity

        MouseArea {
            anchors.fill: parent
            enabled: root.isShowing
            onClicked: root.dismissRequested()
        }
    }
}
