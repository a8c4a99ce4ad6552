pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// What the page shows while both lists are empty: an illustration, an add button and a short
// description. The add button turns it into the day list's header above a writer, so the
// first to-do of the selected day is written in place. Every switch collapses the calendar.
Item {
    id: root

    property TodoViewModel viewModel
    property CalendarControl calendarControl
    property ZorimControl control
    readonly property alias isWritingMode: viewState.isWritingMode

    implicitWidth: 390
    implicitHeight: content.implicitHeight

    QtObject {
        id: design
        readonly property real emptyTopPadding: 100
        readonly property real writingTopPadding: 24
        readonly property string imageName: "imgZorimFristadd"
        readonly property real offsetY: 1.5
        readonly property color buttonTextColor: Colors.white
        readonly property real buttonTextFontSize: 15
        readonly property real buttonVerticalPadding: 8
        readonly property real buttonHorizontalPadding: 12
        readonly property color buttonColor: Colors.gray900
        readonly property color textColor: Colors.gray800
        readonly property real textFontSize: 15
        readonly property real textTopPadding: 20
    }

    QtObject {
        id: viewStrings
        readonly property string addTitle: "todo_list_empty_add"
        readonly property string description: "todo_list_empty_description"
    }

    QtObject {
        id: viewState
        property bool isWritingMode: false
        property bool isHandedOver: false
        property string draft
        // The add button of the illustration while it is shown.
        property Item addButton: null
        onIsWritingModeChanged: root.calendarControl.changeCalendarExpand(false)
    }

    // The lists take this view's place while a to-do is written: the text being typed goes
    // on in their writer, and leaving this one neither stores it nor ends writing mode.
    function handOverWriting(): string {
        viewState.isHandedOver = true
        return viewState.draft
    }

    function focusAddButton() {
        viewState.addButton?.forceActiveFocus()
    }

    function startWriting() {
        viewState.isWritingMode = true
        root.control.executeIsWritingMode(null, true)
    }

    // The illustration or the writer, built afresh at each switch. Qt 6.4's Loader cannot
    // build this file's bound components; a Repeater of at most one can.
    Column {
        id: content
        width: root.width

        Repeater {
            model: viewState.isWritingMode ? 0 : 1

            CompletionTouchModifier {
                control: root.control
                width: root.width
                implicitHeight: design.emptyTopPadding + emptyColumn.implicitHeight

                // Takes the taps on the free area.
                Rectangle {
                    width: parent.width
                    height: parent.height
                    color: "transparent"
                }

                Column {
                    id: emptyColumn
                    y: design.emptyTopPadding
                    width: parent.width

                    Image {
                        z: 1
                        anchors.horizontalCenter: parent.horizontalCenter
                        transform: Translate { y: design.offsetY }
                        source: Localization.image(design.imageName)
                    }

                    KeyboardAction {
                        id: addButton
                        objectName: "emptyAddButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        transform: Translate { y: -design.offsetY }
                        width: addText.implicitWidth + 2 * design.buttonHorizontalPadding
                        height: addText.implicitHeight + 2 * design.buttonVerticalPadding
                        name: addText.text
                        takesTaps: true
                        onActivated: root.startWriting()
                        Component.onCompleted: viewState.addButton = addButton

                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: design.buttonColor
                        }

                        Text {
                            id: addText
                            anchors.centerIn: parent
                            text: Localization.localized(viewStrings.addTitle)
                            color: design.buttonTextColor
                            font.pixelSize: design.buttonTextFontSize
                            font.bold: true
                        }
                    }

                    Item {
                        width: parent.width
                        height: design.textTopPadding
                    }

                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: Localization.localized(viewStrings.description)
                        color: design.textColor
                        font.pixelSize: design.textFontSize
                    }
                }
            }
        }

        Repeater {
            model: viewState.isWritingMode ? 1 : 0

            Column {
                width: root.width
                topPadding: design.writingTopPadding

                TodoHeaderView {
                    width: parent.width
                    isWritingMode: false
                    type: TodoViewModel.Today
                    calendarControl: root.calendarControl
                    control: root.control
                    onAdd: viewState.isWritingMode = false
                }

                TodoWritingView {
                    width: parent.width
                    showsDivider: false
                    isHandedOver: viewState.isHandedOver
                    isDraftCarriedAway: viewState.isHandedOver
                    onTextChanged: viewState.draft = text
                    todoType: TodoViewModel.Today
                    // The selected day as it is when writing starts.
                    Component.onCompleted: selectedDate = root.calendarControl.currentSelectedDate
                    viewModel: root.viewModel
                    control: root.control
                    onIsShowChanged: viewState.isWritingMode = isShow
                }
            }
        }
    }
}
