pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// One day of the calendar: its number, a mark tinted by the day's state with the number
// of open to-dos or a check over it, and "today" under today's mark. A tap selects the
// day for the whole app. In the month view the neighbouring months' days hide their
// number and mark and take no taps.
Item {
    id: root

    required property calendarDayModel model
    required property CalendarViewModel viewModel
    property CalendarControl calendarControl
    property bool usesRedColor: false
    // The keyboard's day mark stands on this day.
    property bool isMarked: false
    // A change of the mark's tint fades; not while the cell is given another day, nor for the
    // marks read with a page the calendar turned to, which show at once.
    property bool animatesTint: true

    readonly property bool isCurrentMonth: !root.viewModel.isMonthView || root.model.isCurrentMonth
    readonly property calendarDaySummary summary: root.viewModel.daySummaries.of(root.model.asDate)
    readonly property int tint: root.viewModel.dayTint(root.summary, root.model.asDate, root.viewModel.selectedDate,
                                                       root.usesRedColor)

    // What the count is drawn on: the mark, or the page where the mark is hidden.
    readonly property color countBackground: root.isCurrentMonth ? design.tintColor(root.tint) : design.pageColor

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    enabled: root.isCurrentMonth

    QtObject {
        id: design
        readonly property real dayFontSize: 11
        readonly property color dayTextColor: Colors.gray800
        readonly property color todayTextColor: Colors.gray900
        readonly property real countFontSize: 12
        // The page the calendar lies on, behind a mark that is hidden.
        readonly property color pageColor: Colors.white
        readonly property color dayImageColor: Colors.gray400
        readonly property color selectedImageColor: Colors.gray900
        readonly property color completeColor: Colors.zorimGreen
        readonly property color notCompleteColor: Colors.vembaRed
        readonly property string shapeImage: "shapeZorimMonth"
        readonly property string checkImage: "icCheck"
        readonly property size checkImageSize: Qt.size(25, 14)
        readonly property real checkImageBottom: 4
        readonly property real imageTop: 2
        readonly property real todayTop: 1
        readonly property real todayFontSize: 10
        readonly property int selectionDuration: 1000

        function tintColor(tint: int): color {
            switch (tint) {
            case CalendarViewModel.Selected: return selectedImageColor
            case CalendarViewModel.Complete: return completeColor
            case CalendarViewModel.NotComplete: return notCompleteColor
            default: return dayImageColor
            }
        }
    }

    QtObject {
        id: viewStrings
        readonly property string today: "calendar_today"
        readonly property string selected: "a11y_calendar_day_selected"
        readonly property string open: "a11y_calendar_day_open"
        readonly property string allDone: "a11y_calendar_day_done"
    }

    // What the mark shows, as a screen reader says it after the date.
    function heardState(): string {
        let heard = root.model.isToday ? Localization.localized(viewStrings.today) : ""
        if (root.tint === CalendarViewModel.Selected)
            heard = root.joined(heard, Localization.localized(viewStrings.selected))
        if (root.summary.hasTodo)
            heard = root.joined(heard, root.summary.isComplete
                                ? Localization.localized(viewStrings.allDone)
                                : Localization.localizedFormat(viewStrings.open, [root.summary.todoCount]))
        return heard
    }

    function joined(heard: string, word: string): string {
        return heard.length > 0 ? heard + ", " + word : word
    }

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 0

        Text {
            objectName: "dayText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.day
            color: root.model.isToday ? design.todayTextColor : design.dayTextColor
            font.pixelSize: design.dayFontSize
            font.weight: root.model.isToday ? Font.Bold : Font.Medium
            opacity: root.isCurrentMonth ? 1 : 0
        }

        Item {
            width: shape.implicitWidth
            height: design.imageTop + shape.implicitHeight
            anchors.horizontalCenter: parent.horizontalCenter

            TemplateImage {
                id: shape
                objectName: "shape"
                y: design.imageTop
                name: design.shapeImage
                fillColor: design.tintColor(root.tint)
                opacity: root.isCurrentMonth ? 1 : 0
                Behavior on fillColor {
                    enabled: root.animatesTint && root.viewModel.animatesMarks
                    ColorAnimation { duration: design.selectionDuration; easing.type: Easing.InOutQuad }
                }
            }

            Text {
                objectName: "countText"
                visible: root.summary.hasTodo && !root.summary.isComplete
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: design.checkImageBottom
                text: root.summary.todoCount
                color: TextContrast.readableOn(root.countBackground)
                font.pixelSize: design.countFontSize
                font.bold: true
            }

            Image {
                objectName: "checkImage"
                visible: root.summary.hasTodo && root.summary.isComplete
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: design.checkImageBottom
                width: design.checkImageSize.width
                height: design.checkImageSize.height
                sourceSize.width: design.checkImageSize.width
                sourceSize.height: design.checkImageSize.height
                source: Localization.image(design.checkImage)
            }
        }

        Text {
            objectName: "todayText"
            topPadding: design.todayTop
            anchors.horizontalCenter: parent.horizontalCenter
            text: Localization.localized(viewStrings.today)
            font.pixelSize: design.todayFontSize
            maximumLineCount: 1
            opacity: root.model.isToday && root.isCurrentMonth ? 1 : 0
        }
    }

    function select() {
        if (root.calendarControl)
            root.calendarControl.changeSelectedDate(root.model.asDate)
    }

    Accessible.role: Accessible.Button
    Accessible.name: Localization.localizedDate("a11y_calendar_day_format", root.model.asDate)
    Accessible.selected: root.tint === CalendarViewModel.Selected
    Accessible.description: root.heardState()
    Accessible.ignored: PresentCover.covers(root)
    Accessible.onPressAction: root.select()

    MouseArea {
        anchors.fill: parent
        onClicked: root.select()
    }

    FocusMark {
        shown: root.isMarked
    }
}
