import QtQuick
import ZorimApp

// The inline writer of one list: each text returned in it becomes a new to-do at the top of
// the list, and the field stays focused for the next one; an empty return ends writing mode
// for the whole page. `isShow` follows every writing-mode event on the bus; the caller shows
// the writer while it is true.
Item {
    id: root

    property bool isShow: true
    property bool showsDivider: false
    // The day a new today to-do belongs to.
    property date selectedDate
    property int todoType: TodoViewModel.Today
    property TodoViewModel viewModel
    property ZorimControl control
    // Writing went on in another writer: leaving this one still stores what was typed,
    // but neither ends writing mode nor takes the focus back.
    property bool isHandedOver: false
    // What is being typed; a writer that takes over goes on with it.
    property alias text: field.text
    // The text went on to the writer that took this one's place: leaving stores nothing.
    property bool isDraftCarriedAway: false

    // Escape ended writing here: the keyboard wants a place to go on from.
    signal leftByKey()

    implicitWidth: 390
    implicitHeight: column.implicitHeight

    QtObject {
        id: design
        readonly property real horizontalSpacing: 11
        readonly property real horizontalPadding: 16
        readonly property string offImageName: "btnCheckOff"
        readonly property size iconSize: Qt.size(34, 40)
        readonly property real writeFontSize: 15
        readonly property real verticalPadding: 3
        readonly property real textDividerHeight: 2
        readonly property color textDividerColor: Colors.gray900
        readonly property real bottomDividerHeight: 1
        readonly property color bottomDividerColor: Colors.gray200
        readonly property real bottomDividerTop: 10
        readonly property color placeholderColor: Colors.gray700
    }

    QtObject {
        id: viewStrings
        readonly property string placeholder: "todo_list_write_placeholder"
    }

    function submit() {
        if (root.isDraftCarriedAway)
            return
        const text = field.text
        if (TodoText.isEmpty(text)) {
            field.text = ""
            if (!root.isHandedOver)
                root.control.executeIsWritingMode(null, false)
            return
        }
        // Cleared first: the new to-do may take this writer off the screen, and the loss of
        // focus then must not write it again.
        field.text = ""
        root.viewModel.create(text, root.todoType, root.selectedDate)
        // A writer that writing mode left keeps the keyboard no more.
        if (!root.isHandedOver && root.isShow)
            field.forceActiveFocus()
    }

    // Calls from another file: Qt 6.4's compiler crashes on writes to this file's properties
    // made there.
    function handOver() {
        root.isHandedOver = true
    }

    function goOnWith(draft: string) {
        root.text = draft
    }

    Component.onCompleted: field.forceActiveFocus()
    Component.onDestruction: submit()

    Connections {
        target: root.control
        function onIsWritingMode(todo: var, isWrite: bool) {
            root.isShow = isWrite
        }
    }

    Column {
        id: column
        x: design.horizontalPadding
        width: root.width - 2 * design.horizontalPadding

        Row {
            width: parent.width
            spacing: design.horizontalSpacing

            Image {
                width: design.iconSize.width
                height: design.iconSize.height
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.Pad
                source: Localization.image(design.offImageName)
            }

            Column {
                width: parent.width - design.iconSize.width - design.horizontalSpacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: design.verticalPadding

                TodoTextInput {
                    id: field
                    objectName: "writeField"
                    width: parent.width
                    font.pixelSize: design.writeFontSize
                    clip: true
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeyDone
                    onAccepted: root.submit()
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            root.submit()
                    }
                    Accessible.name: Localization.localized(viewStrings.placeholder)
                    // As a tap outside the lists does.
                    Keys.onEscapePressed: {
                        root.control.executeIsWritingMode(null, false)
                        root.leftByKey()
                    }

                    Text {
                        visible: field.text.length === 0 && field.preeditText.length === 0
                        text: Localization.localized(viewStrings.placeholder)
                        font: field.font
                        color: design.placeholderColor
                    }
                }

                Rectangle {
                    width: parent.width
                    height: design.textDividerHeight
                    color: design.textDividerColor
                }
            }
        }

        Item {
            visible: root.showsDivider
            width: parent.width
            height: design.bottomDividerTop + design.bottomDividerHeight

            Rectangle {
                y: design.bottomDividerTop
                width: parent.width
                height: design.bottomDividerHeight
                color: design.bottomDividerColor
            }
        }
    }
}
