pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// One settings row: icon, title (a second line where it needs one) and, when asked, a switch on the main line, and
// the caller's lower area under it. The switch shows `isOn` and reports a flip through
// toggled(), whether the switch or any other part of the main line was tapped; the row keeps
// no value of its own.
Item {
    id: root

    required property string image
    required property string title
    required property bool isShowSwitch
    property bool isOn: false
    // The lower area's items.
    default property alias subview: lowerArea.data

    signal toggled(bool isOn)

    implicitHeight: column.implicitHeight

    QtObject {
        id: design
        readonly property real titleFontSize: 16
        readonly property color titleTextColor: Colors.gray900
        readonly property real image: 20
        readonly property real imageVertical: 22
        readonly property real titleLeading: 12
        readonly property real toggleScale: 0.7
        readonly property real toggleWidth: 40
        readonly property real toggleLeading: 39
        readonly property real toggleTrailing: 2
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        RowLayout {
            objectName: "mainLine"
            Layout.fillWidth: true
            spacing: 0

            TapHandler {
                enabled: root.isShowSwitch
                onTapped: {
                    toggle.toggle()
                    toggle.toggled()
                }
            }

            Image {
                Layout.preferredWidth: design.image
                Layout.preferredHeight: design.image
                Layout.topMargin: design.imageVertical
                Layout.bottomMargin: design.imageVertical
                sourceSize.width: design.image
                sourceSize.height: design.image
                source: Localization.image(root.image)
            }

            Text {
                objectName: "title"
                Layout.leftMargin: design.titleLeading
                Layout.fillWidth: true
                text: root.title
                color: design.titleTextColor
                font.pixelSize: design.titleFontSize
                font.weight: Font.Medium
                // One line; a title too long for a narrow window is cut.
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            PhoneSwitch {
                id: toggle
                objectName: "switch"
                visible: root.isShowSwitch
                Layout.preferredWidth: design.toggleWidth
                Layout.leftMargin: design.toggleLeading
                Layout.rightMargin: design.toggleTrailing
                scale: design.toggleScale
                checked: root.isOn
                Accessible.name: root.title
                onToggled: {
                    root.toggled(toggle.checked)
                    // The owner's value stands, whatever it made of the flip.
                    toggle.checked = Qt.binding(() => root.isOn)
                }
            }
        }

        Item {
            id: lowerArea
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
