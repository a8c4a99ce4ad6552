import QtQuick
import ZorimApp

// A row's value, as given, and the arrow after it.
Row {
    id: root

    property string text

    spacing: design.arrowLeading

    QtObject {
        id: design
        readonly property real arrowLeading: 5
        readonly property size arrowImage: Qt.size(7, 12)
        readonly property real arrowFontSize: 16
        readonly property color arrowTextColor: Colors.gray800
        readonly property string arrowImageName: "icArrow"
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font.pixelSize: design.arrowFontSize
        color: design.arrowTextColor
    }

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: design.arrowImage.width
        height: design.arrowImage.height
        source: Localization.image(design.arrowImageName)
    }
}
