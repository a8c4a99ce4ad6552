pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The seven weekday labels above a calendar grid, sharing its width in equal columns, in
// the order of the first-weekday setting; Sunday's label is red wherever it stands.
Row {
    id: root

    property ZorimUserDefaultState userDefaults
    readonly property bool startsOnMonday: root.userDefaults ? root.userDefaults.startWithMonday : false

    spacing: design.weekdaySpace

    QtObject {
        id: design
        readonly property real weekdayFontSize: 11
        readonly property color weekdayTextColor: Colors.gray800
        readonly property color sundayColor: Colors.vembaRed
        readonly property real weekdaySpace: 1
    }

    // Seven fixed labels that take their weekday from the order, so a new order redraws
    // them in place.
    Repeater {
        model: 7

        Text {
            required property int index
            readonly property int weekDay: CalendarWeekdays.at(root.startsOnMonday, index)

            objectName: "weekday" + index
            width: (root.width - 6 * root.spacing) / 7
            horizontalAlignment: Text.AlignHCenter
            text: CalendarWeekdays.label(weekDay)
            color: weekDay === 0 ? design.sundayColor : design.weekdayTextColor
            font.pixelSize: design.weekdayFontSize
        }
    }
}
