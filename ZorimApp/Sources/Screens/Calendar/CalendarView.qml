pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// The home screen's calendar: the title and the week/month switch, the weekday row and the
// pager, as high as the rows of the shown page. It owns the calendar's view model and ties it
// to the app: the selected day, today and the expanded flag of the calendar control, the
// events `todoComplete` and `reloadCalendar`, and the first-weekday and red-marking settings.
// Each time it comes on screen it reads the marks again and shows the swipe hints for two
// seconds. While a to-do is being written, a tap on it ends the writing.
Item {
    id: root

    // The root state's members the calendar works with.
    required property ZorimControl control
    required property CalendarControl calendarControl
    required property ZorimUserDefaultState userDefaults
    property CalendarViewModel viewModel: CalendarViewModel {}

    readonly property alias showsArrowButtons: viewState.showsArrowButtons

    implicitWidth: 390
    implicitHeight: stack.implicitHeight

    QtObject {
        id: design
        // The least a row takes; the pager's rows take more where their fonts are taller.
        readonly property real rowHeight: 62
        readonly property real titleSidePadding: 20
        readonly property real weekdaySidePadding: 18
        readonly property real calendarTopPadding: 4
        readonly property real weekdayTopPadding: 22
        readonly property real calendarBottomPadding: 8
        readonly property real toggleFontSize: 14
        // A longer label shrinks to fit its half of the switch.
        readonly property real toggleMinimumFontSize: 10
        readonly property color toggleTextColor: Colors.gray900
        readonly property real toggleWidth: 99
        readonly property real toggleHeight: 28
        readonly property real toggleInset: 2
        readonly property color toggleBackgroundColor: Colors.gray200
        readonly property color toggleSelectedColor: Colors.white
        readonly property real titleFontSize: 17
        readonly property color titleTextColor: Colors.gray900
        readonly property string nextButtonImage: "btnNext"
        readonly property string prevButtonImage: "btnPrev"
        readonly property int heightDuration: 100
        readonly property int hintFadeDuration: 300
        readonly property int hintShowDuration: 2000
    }

    QtObject {
        id: viewState
        // Height given to the pager; the first one is applied without animation.
        property real currentTabHeight: 0
        property bool hasTabHeight: false
        property bool showsArrowButtons: false
    }

    // The calendar came on screen: at its creation and each time the home screen appears.
    function appear() {
        root.viewModel.loadCalendar()
        viewState.showsArrowButtons = true
    }

    function applyTabHeight() {
        viewState.currentTabHeight = root.viewModel.currentWeekCount * Math.max(design.rowHeight, pager.rowHeight)
        viewState.hasTabHeight = true
    }

    function showSelectedType() {
        for (let i = 0; i < typeButtons.count; ++i) {
            const button = typeButtons.itemAt(i)
            if (button)
                button.checked = button.type === root.viewModel.currentType
        }
    }

    Component.onCompleted: {
        root.applyTabHeight()
        root.showSelectedType()
        root.appear()
    }

    Binding {
        target: root.viewModel
        property: "needsStartMonday"
        value: root.userDefaults.startWithMonday
    }

    Connections {
        target: root.viewModel
        function onMonthModelsChanged() {
            root.applyTabHeight()
        }
        // A real change only: the switch, or the expanded flag of the calendar control.
        function onCurrentTypeChanged() {
            root.showSelectedType()
            root.calendarControl.changeCalendarExpand(root.viewModel.isMonthView)
            root.viewModel.update(root.viewModel.currentType)
        }
    }

    Connections {
        target: root.calendarControl
        function onSelectedDate(date: date) {
            root.viewModel.setSelectedDate(date)
        }
        function onSelectToday() {
            root.viewModel.reset()
        }
        function onCalendarExpanded(isExpanded: bool) {
            root.viewModel.currentType = isExpanded ? DateGenerateHelper.DateGenerateType.monthly
                                                    : DateGenerateHelper.DateGenerateType.weekly
        }
    }

    TodoPageBus {
        control: root.control
        onTodoComplete: root.viewModel.loadCalendar()
        onReloadCalendar: root.viewModel.loadCalendar()
    }

    CompletionTouchModifier {
        anchors.fill: parent
        control: root.control

        Column {
            id: stack
            width: root.width
            spacing: 0

            Item {
                objectName: "headerRow"
                x: design.titleSidePadding
                width: parent.width - 2 * design.titleSidePadding
                height: Math.max(title.implicitHeight, typeSwitch.height)

                Text {
                    id: title
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.viewModel.titleText
                    color: design.titleTextColor
                    font.pixelSize: design.titleFontSize
                    font.bold: true
                }

                Rectangle {
                    id: typeSwitch
                    objectName: "typeSwitch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: design.toggleWidth
                    height: design.toggleHeight
                    radius: height / 2
                    color: design.toggleBackgroundColor

                    ButtonGroup {
                        id: typeGroup
                    }

                    Row {
                        anchors.fill: parent
                        anchors.margins: design.toggleInset

                        Repeater {
                            id: typeButtons
                            model: [DateGenerateHelper.DateGenerateType.weekly,
                                DateGenerateHelper.DateGenerateType.monthly]

                            AbstractButton {
                                id: typeButton

                                required property int modelData
                                readonly property int type: modelData

                                objectName: "typeButton" + modelData
                                width: parent.width / 2
                                height: parent.height
                                checkable: true
                                ButtonGroup.group: typeGroup
                                text: root.viewModel.typeLabel(typeButton.type)
                                Accessible.name: text
                                Accessible.ignored: PresentCover.covers(typeButton)
                                onClicked: root.viewModel.currentType = typeButton.type
                                Keys.onReturnPressed: typeButton.clicked()
                                Keys.onEnterPressed: typeButton.clicked()

                                FocusMark { shown: typeButton.visualFocus }

                                background: Rectangle {
                                    radius: height / 2
                                    color: typeButton.checked ? design.toggleSelectedColor : "transparent"
                                }
                                contentItem: Text {
                                    text: typeButton.text
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    color: design.toggleTextColor
                                    opacity: typeButton.checked ? 1 : 0.5
                                    font.pixelSize: design.toggleFontSize
                                    font.bold: true
                                    fontSizeMode: Text.HorizontalFit
                                    minimumPixelSize: design.toggleMinimumFontSize
                                }
                            }
                        }
                    }
                }
            }

            CalendarWeekdayView {
                objectName: "weekdayRow"
                x: design.weekdaySidePadding
                width: parent.width - 2 * design.weekdaySidePadding
                topPadding: design.weekdayTopPadding
                userDefaults: root.userDefaults
            }

            CalendarPageView {
                id: pager
                objectName: "pager"
                width: parent.width
                height: viewState.currentTabHeight
                viewModel: root.viewModel
                calendarControl: root.calendarControl
                usesRedColor: root.userDefaults.fillRedLastTodo
                onRowHeightChanged: root.applyTabHeight()

                Behavior on height {
                    enabled: viewState.hasTabHeight
                    NumberAnimation { duration: design.heightDuration; easing.type: Easing.Linear }
                }
            }

            // Below the week strip only.
            Item {
                objectName: "bottomSpace"
                width: parent.width
                height: root.viewModel.currentWeekCount === 1 ? design.calendarBottomPadding : 0
            }
        }
    }

    // The swipe hints at the sides, halfway down; they take no taps.
    Item {
        id: hints
        objectName: "hints"
        anchors.fill: parent
        opacity: viewState.showsArrowButtons ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation { duration: design.hintFadeDuration; easing.type: Easing.InOutQuad }
        }

        // Counted from the moment the hints come on screen.
        onVisibleChanged: {
            if (visible)
                hideTimer.restart()
        }

        Timer {
            id: hideTimer
            interval: design.hintShowDuration
            onTriggered: viewState.showsArrowButtons = false
        }

        Image {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: Localization.image(design.prevButtonImage)
        }

        Image {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            source: Localization.image(design.nextButtonImage)
        }
    }
}
