import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// The phone's own switch: a 51 x 31 track, green when on, with a 27-point knob. Callers
// scale it to their row and name it with the row's title (Accessible.name). Space flips it,
// as any switch; Return does too, as it acts on every other control.
Switch {
    id: root

    padding: 0
    Accessible.ignored: PresentCover.covers(root)

    Keys.onReturnPressed: root.flipByKey()
    Keys.onEnterPressed: root.flipByKey()

    function flipByKey() {
        root.toggle()
        root.toggled()
    }

    QtObject {
        id: design
        readonly property size track: Qt.size(51, 31)
        readonly property real knobInset: 2
        readonly property color trackOn: "#34C759"
        readonly property color trackOff: Colors.gray400
        readonly property color knob: Colors.white
        readonly property color knobBorder: Qt.rgba(0, 0, 0, 0.12)
        readonly property int duration: 200
    }

    indicator: Rectangle {
        implicitWidth: design.track.width
        implicitHeight: design.track.height
        x: (root.width - width) / 2
        y: (root.height - height) / 2
        radius: height / 2
        antialiasing: true
        color: root.checked ? design.trackOn : design.trackOff

        Behavior on color {
            ColorAnimation {
                duration: design.duration
            }
        }

        Rectangle {
            objectName: "knob"
            width: parent.height - 2 * design.knobInset
            height: width
            radius: width / 2
            antialiasing: true
            x: design.knobInset + root.visualPosition * (parent.width - width - 2 * design.knobInset)
            y: design.knobInset
            color: design.knob
            border.color: design.knobBorder
        }
    }

    FocusMark {
        shown: root.visualFocus
    }
}
