import QtQuick
import ZorimApp

// A pink rounded box with a white message, as wide as the message and its side padding; a
// message wider than `maximumWidth` wraps, and the box grows down with its lines.
Rectangle {
    id: root

    // Shown as given: callers pass text they have already localised.
    property string message
    property real maximumWidth: Infinity
    // Read out as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.message

    QtObject {
        id: design
        readonly property int messageTextSize: 15
        readonly property color messageTextColor: Colors.white
        readonly property color messageContainerColor: Colors.zorimPink
        readonly property real messageContainerHeight: 36
        readonly property real messageContainerCornerRadius: 8
        readonly property real messageContainerHorizontalPadding: 10
        readonly property real messageContainerVerticalPadding: 8
    }

    implicitWidth: text.width + 2 * design.messageContainerHorizontalPadding
    implicitHeight: text.lineCount > 1 ? text.height + 2 * design.messageContainerVerticalPadding
                                       : design.messageContainerHeight
    radius: design.messageContainerCornerRadius
    color: design.messageContainerColor

    Text {
        id: text
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.maximumWidth - 2 * design.messageContainerHorizontalPadding)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: root.message
        textFormat: Text.PlainText
        color: design.messageTextColor
        font.pixelSize: design.messageTextSize
        font.bold: true
    }
}
