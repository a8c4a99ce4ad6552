pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// A wheel date picker: a column of days, and of hours and minutes, or some of them. Hours
// and minutes wrap; the day column has no bound anyone reaches, a wide window around the
// start day. The minutes step by the process-wide interval.
// Until a column is turned, `date` is `startDate` unchanged, seconds and all; after that it
// is what the columns show. `startDate` is read when the wheel is made.
Item {
    id: root

    required property date startDate
    property int components: WheelDate.Components.dateAndTime
    readonly property date date: viewState.isTurned
        ? WheelDate.compose(root.startDate, dayColumn.currentIndex - design.dayWindow, hourColumn.currentIndex,
                            minuteColumn.currentIndex * design.minuteInterval, root.components)
        : root.startDate

    implicitWidth: 336
    implicitHeight: design.rowHeight * design.visibleRows

    QtObject {
        id: design
        // Days on either side of the start day: about 150 years.
        readonly property int dayWindow: 55000
        readonly property int minuteInterval: DatePickerAppearance.minuteInterval
        readonly property real rowHeight: 36
        readonly property int visibleRows: 5
        readonly property real fontSize: 20
        readonly property color textColor: Colors.black
        readonly property color selectionColor: Colors.gray100
        readonly property real selectionRadius: 8
        readonly property real horizontalPadding: 12
        readonly property real dayShare: 0.5
    }

    QtObject {
        id: viewState
        property bool isMade: false
        property bool isTurned: false

        function turned() {
            if (isMade)
                isTurned = true
        }
    }

    Component.onCompleted: viewState.isMade = true

    component WheelColumn: Tumbler {
        id: column
        property bool isDayColumn: false
        // The value one row stands for in a time column.
        property int step: 1

        // The text of the row at an index.
        function label(index: int): string {
            return isDayColumn ? WheelDate.dayTitle(root.startDate, index - design.dayWindow)
                               : String(index * step).padStart(2, "0")
        }

        height: root.height
        visibleItemCount: design.visibleRows
        onCurrentIndexChanged: viewState.turned()

        delegate: Component {
            Text {
                required property int index
                text: column.label(index)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: design.textColor
                font.pixelSize: design.fontSize
                opacity: 1.0 - Math.abs(Tumbler.displacement) / (design.visibleRows / 2 + 0.5)
            }
        }
    }

    Rectangle {
        x: design.horizontalPadding
        width: root.width - 2 * design.horizontalPadding
        height: design.rowHeight
        anchors.verticalCenter: parent.verticalCenter
        radius: design.selectionRadius
        color: design.selectionColor
    }

    Row {
        id: columns
        x: design.horizontalPadding
        width: root.width - 2 * design.horizontalPadding
        readonly property bool showsDay: root.components !== WheelDate.Components.hourAndMinute
        readonly property bool showsTime: root.components !== WheelDate.Components.date
        readonly property real timeWidth: (width - (showsDay ? dayColumn.width : 0)) / 2

        WheelColumn {
            id: dayColumn
            objectName: "dayColumn"
            visible: columns.showsDay
            width: columns.showsTime ? columns.width * design.dayShare : columns.width
            wrap: false
            model: 2 * design.dayWindow + 1
            // The start is the index the column is made with: one set later leaves the view elsewhere.
            currentIndex: design.dayWindow
            isDayColumn: true
        }

        WheelColumn {
            id: hourColumn
            objectName: "hourColumn"
            visible: columns.showsTime
            width: columns.timeWidth
            wrap: true
            model: 24
            currentIndex: WheelDate.hour(root.startDate)
        }

        WheelColumn {
            id: minuteColumn
            objectName: "minuteColumn"
            visible: columns.showsTime
            width: columns.timeWidth
            wrap: true
            model: 60 / design.minuteInterval
            currentIndex: Math.floor(WheelDate.minute(root.startDate) / design.minuteInterval)
            step: design.minuteInterval
        }
    }
}
