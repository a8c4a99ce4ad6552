pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// The bar of the settings screen and of its pages: the caller's left and right views with
// the title centred between them. The title is shown as given, never looked up, and keeps
// the first value it was given.
Item {
    id: root

    required property string title
    // The side views' items.
    property alias leftView: leftSlot.data
    property alias rightView: rightSlot.data

    readonly property string shownTitle: titleText.text

    implicitHeight: row.implicitHeight

    QtObject {
        id: design
        readonly property real navigationTitleFontSize: 19
        readonly property color navigationTitleTextColor: Colors.black
        readonly property real titleVertical: 17
    }

    RowLayout {
        id: row
        width: root.width

        Item {
            id: leftSlot
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }

        Text {
            id: titleText
            objectName: "navigationTitle"
            Layout.fillWidth: true
            Layout.topMargin: design.titleVertical
            Layout.bottomMargin: design.titleVertical
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: design.navigationTitleTextColor
            font.pixelSize: design.navigationTitleFontSize
            font.bold: true
            Component.onCompleted: text = root.title
        }

        Item {
            id: rightSlot
            Layout.preferredWidth: childrenRect.width
            Layout.preferredHeight: childrenRect.height
        }
    }
}
