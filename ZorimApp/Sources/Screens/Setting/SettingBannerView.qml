pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The promotional banner: the picture at its own size with the underlined do-not-show text
// near its top-right corner. Without a picture nothing is drawn. A tap on the text runs only
// noSeeDidTap(); the caller's tap on the banner takes the rest of it.
Item {
    id: root

    required property url image
    signal noSeeDidTap()

    visible: picture.status === Image.Ready
    implicitWidth: visible ? picture.implicitWidth : 0
    implicitHeight: visible ? picture.implicitHeight : 0

    QtObject {
        id: design
        readonly property real noSeeFontSize: 13
        // The picture is a deep blue there: grey would not read on it.
        readonly property color noSeeTextColor: Colors.white
        // The app's blue ring would not show on it either.
        readonly property color noSeeFocusColor: Colors.white
        readonly property real noSeeTop: 4
        // Clear of the picture's rounded corner.
        readonly property real noSeeTrailing: 12
    }

    Image {
        id: picture
        source: root.image
    }

    Text {
        id: noSee
        objectName: "noSee"
        anchors.right: picture.right
        anchors.rightMargin: design.noSeeTrailing
        anchors.top: picture.top
        anchors.topMargin: design.noSeeTop
        text: Localization.localized("setting_banner_no_see")
        color: design.noSeeTextColor
        font.pixelSize: design.noSeeFontSize
        font.weight: Font.Medium
        font.underline: true

        // Takes the whole tap, so the caller's tap on the banner never sees it.
        MouseArea {
            anchors.fill: parent
            onClicked: root.noSeeDidTap()
        }

        KeyboardAction {
            objectName: "noSeeAction"
            name: noSee.text
            markColor: design.noSeeFocusColor
            onActivated: root.noSeeDidTap()
        }
    }
}
