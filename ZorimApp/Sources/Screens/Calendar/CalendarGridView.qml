pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// One page of the calendar: a row of day cells for each week record it is given, rows
// from top to bottom, days from left to right. Which rows a page holds is the view
// model's choice; the grid draws them all.
Column {
    id: root

    required property CalendarViewModel viewModel
    // calendarWeekModel values.
    property var weekModels: []
    property CalendarControl calendarControl
    property bool usesRedColor: false
    // The day that shows the keyboard's focus mark; an invalid date for none.
    property date markedDay: new Date(NaN)
    // A row and the space under it, as the cells' fonts make them (taller in Korean); 0
    // while the grid has no row.
    readonly property real rowHeight: rows.count > 0 && rows.itemAt(0) ? rows.itemAt(0).height + spacing : 0

    spacing: design.rowSpacing

    QtObject {
        id: design
        readonly property real rowSpacing: 8
        readonly property real cellSpacing: 8
    }

    Repeater {
        id: rows
        model: root.weekModels

        Row {
            id: weekRow

            required property calendarWeekModel modelData

            objectName: "weekRow"
            spacing: design.cellSpacing

            Repeater {
                model: weekRow.modelData.dayModels

                Item {
                    id: slot

                    required property calendarDayModel modelData

                    width: (root.width - 6 * design.cellSpacing) / 7
                    height: cell.implicitHeight

                    CalendarGridItemView {
                        id: cell
                        objectName: "dayCell"
                        anchors.fill: parent
                        model: slot.modelData
                        viewModel: root.viewModel
                        calendarControl: root.calendarControl
                        usesRedColor: root.usesRedColor
                        isMarked: root.markedDay.toDateString() === slot.modelData.asDate.toDateString()
                    }
                }
            }
        }
    }
}
