pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Moves a today to-do to another day: the shown month as six rows of days under the
// weekday labels, arrows that step the month, and a confirm button that stores the picked
// day. Only days of the shown month can be picked. open() gives the sheet its to-do, once;
// `confirmed` tells of every move the store has taken, with the to-do as stored. The sheet
// never closes itself. Every tap handler of the sheet grabs its tap, so that the page under
// the sheet never sees it. Keys: the grid is one Tab stop whose arrows step the picked day
// across months too, and Space or Return there picks the day as a tap does; only the confirm
// button moves the to-do.
FocusScope {
    id: root

    property ZRNotification notification
    // The settings mirror, for the weekday labels.
    property ZorimUserDefaultState userDefaults
    readonly property DateSelectViewModel viewModel: sheetModel

    signal confirmed(saved: todoModel)

    implicitWidth: 390
    implicitHeight: column.implicitHeight
    focus: true

    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: Localization.localized(viewStrings.title)

    QtObject {
        id: design
        readonly property real titleFontSize: 17
        readonly property color titleTextColor: Colors.black
        readonly property real confirmFontSize: 16
        readonly property color confirmTextColor: Colors.white
        readonly property real commonHorizontal: 20
        readonly property real titleTop: 39
        readonly property real weekdayTop: 24
        readonly property real weekdayHorizontal: 5
        readonly property real buttonTop: 15
        readonly property real buttonBottom: 20
        readonly property real buttonVertical: 16
        readonly property size controlButton: Qt.size(36, 36)
        readonly property string prevButton: "btnPrev"
        readonly property string nextButton: "btnNext"
        readonly property color container: Colors.white
        readonly property color confirmButton: Colors.gray900
        readonly property real containerCorner: 15
        readonly property real confirmCorner: 8
        readonly property real numberWidth: 30
    }

    QtObject {
        id: viewStrings
        readonly property string confirm: "bottom_sheet_date_select_confirm"
        readonly property string title: "bottom_sheet_change_button"
        readonly property string previous: "accessibility_date_select_previous"
        readonly property string next: "accessibility_date_select_next"
        readonly property string day: "accessibility_date_select_day"
    }

    function open(todo: todoModel) {
        sheetModel.open(todo)
    }

    DateSelectViewModel {
        id: sheetModel
        notification: root.notification
        onDidSuccessUpdateDate: saved => root.confirmed(saved)
    }

    RoundedCorners {
        anchors.fill: parent
        radius: design.containerCorner
        corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner
        color: design.container
    }

    Column {
        id: column
        x: design.commonHorizontal
        width: root.width - 2 * design.commonHorizontal
        topPadding: design.titleTop
        bottomPadding: design.buttonBottom + SafeArea.bottom
        spacing: 0

        Item {
            objectName: "titleView"
            width: parent.width
            height: design.controlButton.height

            Image {
                objectName: "prevButton"
                width: design.controlButton.width
                height: design.controlButton.height
                source: Localization.image(design.prevButton)

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: sheetModel.showPreviousMonth()
                }

                KeyboardAction {
                    focus: true
                    name: Localization.localized(viewStrings.previous)
                    onActivated: sheetModel.showPreviousMonth()
                }
            }

            Text {
                objectName: "monthTitle"
                anchors.centerIn: parent
                text: sheetModel.monthTitle
                font.pixelSize: design.titleFontSize
                font.bold: true
                color: design.titleTextColor
            }

            Image {
                objectName: "nextButton"
                anchors.right: parent.right
                width: design.controlButton.width
                height: design.controlButton.height
                source: Localization.image(design.nextButton)

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: sheetModel.showNextMonth()
                }

                KeyboardAction {
                    name: Localization.localized(viewStrings.next)
                    onActivated: sheetModel.showNextMonth()
                }
            }
        }

        Item {
            width: parent.width
            height: design.weekdayTop
        }

        // Wider than the content, 5 points from the sheet's edges.
        CalendarWeekdayView {
            x: design.weekdayHorizontal - design.commonHorizontal
            width: root.width - 2 * design.weekdayHorizontal
            userDefaults: root.userDefaults
        }

        // One Tab stop: the arrows step the picked day, and Space or Return picks the day the
        // keys are on as a tap does (its month shows); only the confirm button moves the to-do.
        Item {
            id: grid
            objectName: "grid"
            width: parent.width
            height: weeks.implicitHeight
            activeFocusOnTab: true

            Accessible.role: Accessible.Table
            Accessible.name: Localization.localizedDate(viewStrings.day, sheetModel.selectedDate)
            Accessible.focusable: true

            Keys.onLeftPressed: sheetModel.moveSelection(-1)
            Keys.onRightPressed: sheetModel.moveSelection(1)
            Keys.onUpPressed: sheetModel.moveSelection(-7)
            Keys.onDownPressed: sheetModel.moveSelection(7)
            Keys.onSpacePressed: sheetModel.moveSelection(0)
            Keys.onReturnPressed: sheetModel.moveSelection(0)
            Keys.onEnterPressed: sheetModel.moveSelection(0)

            // Beside the weeks, not among them: a positioned mark would take a row of its own.
            FocusMark {}

            // A wheel notch, or a drag of a third of the grid's width, turns a month.
            function turnMonths(months: int) {
                for (let turned = 0; turned < Math.abs(months); ++turned) {
                    if (months < 0)
                        sheetModel.showPreviousMonth()
                    else
                        sheetModel.showNextMonth()
                }
            }

            PageWheelHandler {
                onPagesTurned: (pages) => grid.turnMonths(pages)
            }

            DragHandler {
                objectName: "monthDrag"
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: {
                    if (!active && Math.abs(translation.x) >= grid.width / 3)
                        grid.turnMonths(translation.x < 0 ? 1 : -1)
                }
            }

            Column {
                id: weeks
                width: parent.width

                Repeater {
                    model: sheetModel.weekModels

                    Row {
                        id: week

                        required property calendarWeekModel modelData
                        required property int index

                        objectName: "week" + week.index
                        spacing: (column.width - 7 * design.numberWidth) / 6

                        Repeater {
                            model: week.modelData.dayModels

                            DateSelectRowItem {
                                id: dayItem

                                required property calendarDayModel modelData
                                required property int index

                                objectName: "day" + week.index + "_" + dayItem.index
                                day: dayItem.modelData
                                isSelected: sheetModel.isSameDay(dayItem.modelData, sheetModel.selectedDate)
                                Accessible.name: Localization.localizedDate(viewStrings.day, dayItem.modelData.asDate)
                                onTapped: sheetModel.select(dayItem.modelData)
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: design.buttonTop
        }

        Rectangle {
            objectName: "confirmButton"
            width: parent.width
            height: confirmText.implicitHeight + 2 * design.buttonVertical
            radius: design.confirmCorner
            color: design.confirmButton

            Text {
                id: confirmText
                anchors.centerIn: parent
                text: Localization.localized(viewStrings.confirm)
                font.pixelSize: design.confirmFontSize
                font.bold: true
                color: design.confirmTextColor
            }

            OverlayActionTapHandler {
                id: confirmHandler
                onTriggered: sheetModel.confirm()
            }

            KeyboardAction {
                name: Localization.localized(viewStrings.confirm)
                onActivated: confirmHandler.act()
            }
        }
    }
}
