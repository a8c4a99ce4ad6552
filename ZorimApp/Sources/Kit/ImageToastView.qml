import QtQuick
import ZorimApp

// A picture from the application's images above a message box.
Column {
    id: root

    property string imageString
    property string message

    QtObject {
        id: design
        readonly property size imageSize: Qt.size(49, 55)
    }

    spacing: 0

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: design.imageSize.width
        height: design.imageSize.height
        sourceSize.width: design.imageSize.width
        sourceSize.height: design.imageSize.height
        fillMode: Image.Stretch
        source: Localization.image(root.imageString)
    }

    MessageToastView {
        anchors.horizontalCenter: parent.horizontalCenter
        message: root.message
    }
}
