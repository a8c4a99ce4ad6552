import QtQuick
import ZorimApp

// The home screen's own page, the lowest on its page stack: the header, the calendar,
// a separator and the to-do page.
Item {
    id: root

    required property ZorimState zorimState
    // None in scenes without a watch.
    required property WatchCommandSender watchConnection
    // The to-do page has answered its first load.
    readonly property bool isLoaded: todoView.isLoaded

    QtObject {
        id: design
        readonly property real calendarTop: 30
        readonly property real containerMiddleSpacing: 10
        readonly property color containerMiddleSeparatorColor: Colors.gray200
        readonly property real mainTop: 20
    }

    // The keyboard goes to the day's list.
    function focusDayList() {
        todoView.focusDayList()
    }

    // Control-N writes a new to-do into the day's list, while the page is topmost.
    Shortcut {
        sequence: "Ctrl+N"
        enabled: root.enabled && root.visible
        onActivated: todoView.startWriting()
    }

    // Each time the home screen comes into view again: the page reads the store anew.
    function appear() {
        calendar.appear()
        todoView.reload()
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: SafeArea.top + design.mainTop
        spacing: 0

        HeaderView {
            objectName: "headerView"
            width: parent.width
            zorimState: root.zorimState
        }

        Item {
            width: parent.width
            height: design.calendarTop + calendar.height

            CalendarView {
                id: calendar
                objectName: "calendarView"
                y: design.calendarTop
                width: parent.width
                control: root.zorimState.control
                calendarControl: root.zorimState.calendarControl
                userDefaults: root.zorimState.userDefaults
            }
        }

        CompletionTouchModifier {
            objectName: "separator"
            width: parent.width
            height: design.containerMiddleSpacing
            control: root.zorimState.control

            Rectangle {
                width: parent.width
                height: design.containerMiddleSpacing
                color: design.containerMiddleSeparatorColor
            }
        }

        TodoView {
            id: todoView
            objectName: "todoView"
            width: parent.width
            height: parent.height - y
            control: root.zorimState.control
            calendarControl: root.zorimState.calendarControl
            userDefaults: root.zorimState.userDefaults
            watchConnection: root.watchConnection
        }
    }
}
