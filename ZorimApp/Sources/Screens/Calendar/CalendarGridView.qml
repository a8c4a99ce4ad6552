pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// One page of the calendar: a row of day cells for each week record it is given, rows
// from top to bottom, days from left to right. Which rows a page holds is the view
// model's choice; the grid draws them all. The rows and their cells stay when the weeks
// change and show the new days: only a change in the number of weeks builds or drops a row.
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
        readonly property int daysInWeek: 7
    }

    QtObject {
        id: gridState
        // The weeks the rows show: weekModels, once there are no more rows than weeks.
        property var weeks: []
        // The cells are given other days: their marks change at once.
        property bool isHandingOver: false
    }

    // One place a row.
    ListModel {
        id: rowPlaces
    }

    function showWeeks() {
        const count = weekCount.count
        if (rowPlaces.count > count)
            rowPlaces.remove(count, rowPlaces.count - count)
        gridState.isHandingOver = true
        gridState.weeks = root.weekModels
        gridState.isHandingOver = false
        while (rowPlaces.count < count)
            rowPlaces.append({})
    }

    Repeater {
        id: rows
        model: rowPlaces

        Row {
            id: weekRow

            required property int index
            readonly property calendarWeekModel week: gridState.weeks[weekRow.index]

            objectName: "weekRow"
            spacing: design.cellSpacing

            Repeater {
                model: design.daysInWeek

                Item {
                    id: slot

                    required property int index

                    width: (root.width - 6 * design.cellSpacing) / 7
                    height: cell.implicitHeight

                    CalendarGridItemView {
                        id: cell
                        objectName: "dayCell"
                        anchors.fill: parent
                        model: weekRow.week.dayModels[slot.index]
                        viewModel: root.viewModel
                        calendarControl: root.calendarControl
                        usesRedColor: root.usesRedColor
                        animatesTint: !gridState.isHandingOver
                        isMarked: root.markedDay.toDateString() === cell.model.asDate.toDateString()
                    }
                }
            }
        }
    }

    // Counts the weeks given, which the compiler cannot read off a list of values; its model
    // and count are new when its handler runs. Its hidden items come after the rows.
    Repeater {
        id: weekCount
        model: root.weekModels
        delegate: Item {
            visible: false
        }
        onModelChanged: root.showWeeks()
        // Its first count comes once the grid is complete.
        Component.onCompleted: root.showWeeks()
    }
}
