import QtQuick
import ZorimApp

// The header of one list: its icon, its title (the someday title, or the selected day for the
// day's list, followed through the calendar control) and an add button. A tap on the header
// outside the add button ends writing mode; the add button only moves or starts writing.
Item {
    id: root

    // The writing flag of the list below, as the caller sees it; the add button shows either way.
    property bool isWritingMode: false
    property int type: TodoViewModel.Today
    property CalendarControl calendarControl
    property ZorimControl control

    signal add()
    // Tab (1) or Shift+Tab (-1) on the add button: the host accepts the event where it takes
    // the keys on itself, else they go on as the items are ordered.
    signal leaving(var event, int step)

    function focusAddButton() {
        addButton.forceActiveFocus()
    }

    implicitWidth: 390
    implicitHeight: design.containerHeight

    QtObject {
        id: design
        readonly property real headerSpacing: 8
        readonly property real horizontalPadding: 16
        readonly property real containerHeight: 36
        readonly property real headerFontSize: 16
        readonly property color headerColor: Colors.gray900
        readonly property real iconSize: 16
        readonly property string addImageName: "imgTodoAdd"
        readonly property size addImageSize: Qt.size(10, 10)
        readonly property real addButtonSpace: 3
        readonly property real buttonTextFontSize: 15
        readonly property color buttonTextColor: Colors.white
        readonly property real buttonVerticalPadding: 8
        readonly property real buttonHorizontalPadding: 12
        readonly property color buttonColor: Colors.gray900

        function iconName(type: int): string {
            return type === TodoViewModel.Today ? "icTodayTodo" : "icSomedayTodo"
        }
    }

    QtObject {
        id: viewStrings
        readonly property string someday: "todo_list_someday_section_title"
        readonly property string addTitle: "todo_list_header_add"
        readonly property string addTo: "a11y_add_todo_to"
    }

    QtObject {
        id: viewState
        readonly property date date: root.calendarControl ? root.calendarControl.currentSelectedDate : new Date()
    }

    // Below the content, so that the add button keeps its taps to itself.
    CompletionTouchModifier {
        anchors.fill: parent
        control: root.control

        Item {
            width: root.width
            height: root.height
        }
    }

    Row {
        x: design.horizontalPadding
        width: root.width - 2 * design.horizontalPadding
        height: design.containerHeight
        spacing: design.headerSpacing

        Image {
            width: design.iconSize
            height: design.iconSize
            sourceSize.width: design.iconSize
            sourceSize.height: design.iconSize
            anchors.verticalCenter: parent.verticalCenter
            source: Localization.image(design.iconName(root.type))
        }

        Text {
            id: title
            objectName: "title"
            width: parent.width - x - addButton.width - design.headerSpacing
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            text: root.type === TodoViewModel.Someday ? Localization.localized(viewStrings.someday)
                                                      : TodoDateTexts.headerTitle(viewState.date)
            color: design.headerColor
            font.pixelSize: design.headerFontSize
            font.bold: true
        }

        KeyboardAction {
            id: addButton
            objectName: "addButton"
            Keys.onTabPressed: event => {
                event.accepted = false
                root.leaving(event, 1)
            }
            Keys.onBacktabPressed: event => {
                event.accepted = false
                root.leaving(event, -1)
            }
            width: addContent.implicitWidth + 2 * design.buttonHorizontalPadding
            height: addText.implicitHeight + 2 * design.buttonVerticalPadding
            anchors.verticalCenter: parent.verticalCenter
            name: Localization.localizedFormat(viewStrings.addTo, [title.text])
            onActivated: root.add()

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: design.buttonColor
            }

            Row {
                id: addContent
                anchors.centerIn: parent
                spacing: design.addButtonSpace

                Image {
                    width: design.addImageSize.width
                    height: design.addImageSize.height
                    sourceSize.width: design.addImageSize.width
                    sourceSize.height: design.addImageSize.height
                    anchors.verticalCenter: parent.verticalCenter
                    source: Localization.image(design.addImageName)
                }
                Text {
                    id: addText
                    text: Localization.localized(viewStrings.addTitle)
                    color: design.buttonTextColor
                    font.pixelSize: design.buttonTextFontSize
                    font.bold: true
                }
            }

            // Takes the press whole, so the tap that ends writing mode does not see it.
            MouseArea {
                anchors.fill: parent
                onClicked: addButton.activated()
            }
        }
    }
}
