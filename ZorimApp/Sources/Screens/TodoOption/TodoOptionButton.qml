import QtQuick
import ZorimApp

// An action button of the option sheet: an optional icon and a label, centred on a filled
// rounded rectangle; the row it stands in gives it its width.
Rectangle {
    id: root

    property string imageName: ""
    property string text
    signal tapped()

    // The image, or the text of a button without one, between the vertical paddings.
    implicitHeight: (root.imageName.length > 0 ? design.buttonImage.height : label.implicitHeight)
                    + 2 * design.buttonVertical
    radius: design.buttonCorner

    QtObject {
        id: design
        readonly property real buttonImageSpace: 4
        readonly property size buttonImage: Qt.size(13, 13)
        readonly property real buttonVertical: 17
        readonly property real buttonFontSize: 15
        readonly property color buttonTextColor: Colors.white
        readonly property real buttonCorner: 6
    }

    Row {
        anchors.centerIn: parent
        spacing: design.buttonImageSpace

        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.imageName.length > 0
            width: design.buttonImage.width
            height: design.buttonImage.height
            source: root.imageName.length > 0 ? Localization.image(root.imageName) : ""
        }

        Text {
            id: label
            objectName: "buttonLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: design.buttonFontSize
            font.bold: true
            color: design.buttonTextColor
        }
    }

    OverlayActionTapHandler {
        id: handler
        onTriggered: root.tapped()
    }

    KeyboardAction {
        name: root.text
        onActivated: handler.act()
    }
}
