pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The timeline's title bar: a back button, the title centred between it and a clear square
// as wide, 56 points high. The bar only reports the tap; the page goes back.
Item {
    id: root

    signal back()

    function focusBackButton() {
        backButton.forceActiveFocus()
    }

    implicitWidth: 390
    implicitHeight: Math.max(design.backSize + 2 * design.backVertical, title.implicitHeight)

    QtObject {
        id: design
        readonly property real titleFontSize: 19
        readonly property color titleTextColor: Colors.gray900
        readonly property real backVertical: 8
        readonly property real backLeading: 8
        readonly property real backSize: 40
        readonly property string backImageName: "btnBack"
        readonly property string title: "timeline_title"
        readonly property string back: "a11y_back"
    }

    KeyboardAction {
        id: backButton
        objectName: "backButton"
        x: design.backLeading
        y: design.backVertical
        width: design.backSize
        height: design.backSize
        name: Localization.localized(design.back)
        takesTaps: true
        onActivated: root.back()

        Image {
            anchors.fill: parent
            source: Localization.image(design.backImageName)
            sourceSize.width: design.backSize
            sourceSize.height: design.backSize
        }
    }

    // Between the 48-point leading group and the 40-point square; wraps when it is too wide.
    Text {
        id: title
        objectName: "title"
        readonly property real leading: design.backLeading + design.backSize
        x: leading + (root.width - leading - design.backSize - width) / 2
        width: Math.min(implicitWidth, root.width - leading - design.backSize)
        anchors.verticalCenter: parent.verticalCenter
        text: Localization.localized(design.title)
        font.pixelSize: design.titleFontSize
        font.bold: true
        color: design.titleTextColor
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
