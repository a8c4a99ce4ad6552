import QtQuick
import ZorimApp

// One day number of the date-select grid, on a pink square while it is the picked day.
// A day of a neighbouring month keeps its place but is neither drawn nor tappable.
Item {
    id: root

    required property calendarDayModel day
    property bool isSelected: false
    signal tapped()

    implicitWidth: design.number.width
    implicitHeight: design.number.height + 2 * design.numbersVertical
    opacity: root.day.isCurrentMonth ? 1 : 0
    enabled: root.day.isCurrentMonth

    // The grid takes the keys; a screen reader reads each day as a cell, named by its caller.
    Accessible.role: Accessible.Cell
    Accessible.selectable: true
    Accessible.selected: root.isSelected
    Accessible.ignored: !root.day.isCurrentMonth || PresentCover.covers(root)

    QtObject {
        id: design
        readonly property real numberFontSize: 15
        readonly property color numberTextColor: Colors.gray800
        readonly property color numberSelectedColor: Colors.white
        readonly property size number: Qt.size(30, 18)
        readonly property real numbersVertical: 15
        readonly property size selectedNumber: Qt.size(32, 32)
        readonly property color selectedBackground: Colors.zorimPink
        readonly property real selectedRadius: 8
    }

    Rectangle {
        anchors.centerIn: parent
        visible: root.isSelected
        width: design.selectedNumber.width
        height: design.selectedNumber.height
        radius: design.selectedRadius
        color: design.selectedBackground
    }

    Text {
        anchors.centerIn: parent
        width: design.number.width
        height: design.number.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: root.day.day
        font.pixelSize: design.numberFontSize
        font.weight: Font.Medium
        color: root.isSelected ? design.numberSelectedColor : design.numberTextColor
    }

    TapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.tapped()
    }
}
