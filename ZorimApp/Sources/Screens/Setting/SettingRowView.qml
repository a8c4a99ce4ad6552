pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZorimApp

// One settings row: icon, one-line title and, when asked, a switch on the main line, and
// the caller's lower area under it. The switch shows `isOn` and reports a flip through
// toggled(); the row keeps no value of its own.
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
        // The phone's own switch, which the row scales: a 51 x 31 track, a 27-point knob.
        readonly property size track: Qt.size(51, 31)
        readonly property real knobInset: 2
        readonly property color trackOn: "#34C759"
        readonly property color trackOff: Colors.gray400
        readonly property color knob: Colors.white
        readonly property color knobBorder: Qt.rgba(0, 0, 0, 0.12)
        readonly property int toggleDuration: 200
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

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
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Switch {
                id: toggle
                objectName: "switch"
                visible: root.isShowSwitch
                Layout.preferredWidth: design.toggleWidth
                Layout.leftMargin: design.toggleLeading
                Layout.rightMargin: design.toggleTrailing
                scale: design.toggleScale
                padding: 0
                checked: root.isOn
                indicator: Rectangle {
                    implicitWidth: design.track.width
                    implicitHeight: design.track.height
                    x: (toggle.width - width) / 2
                    y: (toggle.height - height) / 2
                    radius: height / 2
                    antialiasing: true
                    color: toggle.checked ? design.trackOn : design.trackOff

                    Behavior on color {
                        ColorAnimation {
                            duration: design.toggleDuration
                        }
                    }

                    Rectangle {
                        objectName: "knob"
                        width: parent.height - 2 * design.knobInset
                        height: width
                        radius: width / 2
                        antialiasing: true
                        x: design.knobInset + toggle.visualPosition * (parent.width - width - 2 * design.knobInset)
                        y: design.knobInset
                        color: design.knob
                        border.color: design.knobBorder
                    }
                }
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
