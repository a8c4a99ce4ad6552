import QtQuick
import ZorimApp

// The repeat or D-day row of the option sheet: icon and title at the leading edge, an
// optional count and the value with its arrow at the trailing edge. The whole row takes the
// tap, the empty stretch between them too.
Item {
    id: root

    property string imageName
    property string title
    property string count: ""
    property string value
    signal tapped()

    implicitHeight: design.settingImage.height + 2 * design.settingsVertical

    QtObject {
        id: design
        readonly property size settingImage: Qt.size(22, 22)
        readonly property real settingsVertical: 15
        readonly property real spacing: 8
        readonly property real titleFontSize: 16
        readonly property color titleTextColor: Colors.black
        readonly property real countFontSize: 15
        readonly property color countTextColor: Colors.black
    }

    Row {
        objectName: "leading"
        anchors.verticalCenter: parent.verticalCenter
        spacing: design.spacing

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: design.settingImage.width
            height: design.settingImage.height
            source: Localization.image(root.imageName)
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            maximumLineCount: 1
            font.pixelSize: design.titleFontSize
            font.bold: true
            color: design.titleTextColor
        }

    }

    Row {
        objectName: "trailing"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: design.spacing

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.count
            maximumLineCount: 1
            font.pixelSize: design.countFontSize
            font.bold: true
            color: design.countTextColor
        }

        TodoOptionArrowView {
            anchors.verticalCenter: parent.verticalCenter
            text: root.value
        }
    }

    OverlayActionTapHandler {
        id: handler
        onTriggered: root.tapped()
    }

    KeyboardAction {
        name: root.title
        Accessible.description: root.count.length > 0 ? root.count + " " + root.value : root.value
        onActivated: handler.act()
    }
}
