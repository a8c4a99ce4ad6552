pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// A wheel date picker: a column of days, and of hours and minutes, or some of them. Hours
// and minutes wrap; the day column runs from `minimumDate`'s day, when one is given, else
// from a day no one reaches, to a day no one reaches after the start day. The minutes step
// by the process-wide interval. Each column takes drags, wheel notches, clicks and, once
// focused (the first one is when the picker is), Up and Down.
// Until a column is turned, `date` is `startDate` unchanged, seconds and all; after that it
// is what the columns show. `startDate`, never before `minimumDate`, is read when the wheel
// is made.
Item {
    id: root

    required property date startDate
    property int components: WheelDate.Components.dateAndTime
    // The first day the day column offers; an invalid date sets no bound.
    property date minimumDate: new Date(NaN)
    readonly property date date: viewState.isTurned
        ? WheelDate.compose(root.startDate, dayColumn.currentIndex + viewState.firstDayOffset, hourColumn.currentIndex,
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
        readonly property color selectionColor: Colors.gray100
        readonly property real selectionRadius: 8
        readonly property real horizontalPadding: 12
        readonly property real dayShare: 0.5
    }

    QtObject {
        id: viewState
        property bool isMade: false
        property bool isTurned: false
        // The day of the day column's first row, in days from the start day.
        readonly property int firstDayOffset: isNaN(root.minimumDate.getTime())
            ? -design.dayWindow : WheelDate.dayOffset(root.startDate, root.minimumDate)

        function turned() {
            if (isMade)
                isTurned = true
        }
    }

    Component.onCompleted: viewState.isMade = true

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
            focus: columns.showsDay
            width: columns.showsTime ? columns.width * design.dayShare : columns.width
            height: root.height
            visibleItemCount: design.visibleRows
            wrap: false
            count: design.dayWindow - viewState.firstDayOffset + 1
            // The start is the index the column is made with.
            currentIndex: -viewState.firstDayOffset
            labelOf: index => WheelDate.dayTitle(root.startDate, index + viewState.firstDayOffset)
            onCurrentIndexChanged: viewState.turned()
        }

        WheelColumn {
            id: hourColumn
            objectName: "hourColumn"
            visible: columns.showsTime
            focus: !columns.showsDay
            width: columns.timeWidth
            height: root.height
            visibleItemCount: design.visibleRows
            wrap: true
            count: 24
            currentIndex: WheelDate.hour(root.startDate)
            labelOf: index => String(index).padStart(2, "0")
            unitName: Localization.localized("accessibility_wheel_hour")
            spokenOf: index => String(index)
            onCurrentIndexChanged: viewState.turned()
        }

        WheelColumn {
            id: minuteColumn
            objectName: "minuteColumn"
            visible: columns.showsTime
            width: columns.timeWidth
            height: root.height
            visibleItemCount: design.visibleRows
            wrap: true
            count: 60 / design.minuteInterval
            currentIndex: Math.floor(WheelDate.minute(root.startDate) / design.minuteInterval)
            labelOf: index => String(index * design.minuteInterval).padStart(2, "0")
            unitName: Localization.localized("accessibility_wheel_minute")
            spokenOf: index => String(index * design.minuteInterval)
            onCurrentIndexChanged: viewState.turned()
        }
    }
}
