pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// One to-do as a row: check button, text, repeat icon, D-day badge and more button. A tap on
// the text edits it in place. The row keeps no data: it shows `todoItem` and hands every
// action to its host.
Item {
    id: root

    property todoModel todoItem
    readonly property alias isEditing: viewState.isEditing

    // The check button was tapped.
    signal complete()
    // An edit was submitted with this text (exactly as typed, possibly unchanged; never empty).
    signal edit(string text)
    signal repeatRequested()
    signal moreRequested()
    // Inline editing started (true) or ended (false).
    signal writingModeChanged(bool isWrite)
    // Alt with Up (-1) or Down (1) on the row's text asks to move the row by one place.
    signal moveRequested(int step)
    // Tab on the row's last control (1) or Shift+Tab on its first (-1): the host accepts the
    // event where it takes the keys on itself, else they go on as the items are ordered.
    signal leaving(var event, int step)

    implicitWidth: 390
    implicitHeight: column.implicitHeight

    QtObject {
        id: design
        readonly property real containerHeight: 61
        readonly property real horizontalPadding: 16
        readonly property size iconSize: Qt.size(34, 40)
        readonly property real iconTrailingPadding: 10
        readonly property string offImageName: "btnCheckOff"
        readonly property string doneImageName: "btnCheckDone"
        readonly property real rowFontSize: 15
        readonly property color completedColor: Colors.gray700
        readonly property color defaultColor: Colors.black
        readonly property real rowTrailingPadding: 20
        readonly property string rowMoreButtonName: "btnMore"
        readonly property real rowButtonSize: 28
        readonly property color dividerColor: Colors.gray200
        readonly property size repeatButtonSize: Qt.size(28, 28)
        readonly property string repeatButtonImage: "icRepeat"
        readonly property real repeatButtonHorizontalPadding: 10
        readonly property real ddayFontSize: 13
        readonly property color ddayTextColor: Colors.black
        readonly property real ddayVertical: 3
        readonly property real ddayHorizontal: 6
        readonly property color ddayBackgroundColor: Colors.gray200
        readonly property real ddayRadius: 4
        readonly property real ddayHorizontalPadding: 10
        readonly property real editSpacing: 11
        readonly property real editUnderlineSpacing: 8
        readonly property real editUnderlineHeight: 2
        readonly property real editFontSize: 17
        readonly property int completionDuration: 200
    }

    QtObject {
        id: viewStrings
        readonly property string edit: "a11y_todo_edit"
        readonly property string options: "a11y_todo_options"
        readonly property string repeat: "a11y_todo_repeat"
        readonly property string textField: "a11y_todo_text_field"
    }

    QtObject {
        id: viewState
        property bool isEditing: false
        // The edit layout's field while it is made.
        property TodoTextInput editField: null
        onIsEditingChanged: root.writingModeChanged(isEditing)
    }

    // Sends the edit unless the text is empty, then leaves edit mode in every case. The text
    // is cleared first, so the loss of focus that follows a Return sends nothing more.
    function submit() {
        const field = viewState.editField
        const text = field?.text ?? ""
        if (field)
            field.text = ""
        if (!TodoText.isEmpty(text))
            root.edit(text)
        viewState.isEditing = false
    }

    function startEditing() {
        if (viewState.isEditing)
            return
        viewState.isEditing = true
        viewState.editField.forceActiveFocus()
    }

    // Alt with an arrow moves the row; whether the key was taken.
    function moveByKey(modifiers: int, step: int): bool {
        const taken = (modifiers & Qt.AltModifier) !== 0
        if (taken)
            root.moveRequested(step)
        return taken
    }

    Component.onDestruction: {
        if (viewState.isEditing)
            submit()
    }

    Column {
        id: column
        x: design.horizontalPadding
        width: root.width - 2 * design.horizontalPadding

        Item {
            width: parent.width
            height: design.containerHeight

            // Display layout.
            Row {
                id: displayRow
                visible: !viewState.isEditing
                anchors.fill: parent

                KeyboardAction {
                    objectName: "checkButton"
                    Keys.onBacktabPressed: event => {
                        event.accepted = false
                        root.leaving(event, -1)
                    }
                    width: design.iconSize.width + design.iconTrailingPadding
                    height: parent.height
                    name: root.todoItem.todo
                    takesTaps: true
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: root.todoItem.completed
                    // What the badge shows, said after the to-do.
                    Accessible.description: ddayText.text
                    onActivated: root.complete()

                    Image {
                        width: design.iconSize.width
                        height: design.iconSize.height
                        anchors.verticalCenter: parent.verticalCenter
                        fillMode: Image.Pad
                        source: Localization.image(root.todoItem.completed ? design.doneImageName : design.offImageName)
                    }
                }

                // Return edits the text; Alt with an arrow moves the row up or down its list, and from
                // its end into the other list.
                Item {
                    id: textArea
                    objectName: "textArea"
                    width: parent.width - x - trailingButtons.width
                    height: parent.height
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: Localization.localizedFormat(viewStrings.edit, [todoText.text])
                    Accessible.focusable: true
                    Accessible.ignored: PresentCover.covers(textArea)
                    Accessible.onPressAction: root.startEditing()
                    Keys.onReturnPressed: root.startEditing()
                    Keys.onEnterPressed: root.startEditing()
                    Keys.onSpacePressed: root.startEditing()
                    Keys.onUpPressed: event => event.accepted = root.moveByKey(event.modifiers, -1)
                    Keys.onDownPressed: event => event.accepted = root.moveByKey(event.modifiers, 1)

                    Text {
                        id: todoText
                        width: parent.width - design.rowTrailingPadding
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.todoItem.todo
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: design.rowFontSize
                        font.strikeout: root.todoItem.completed
                        color: root.todoItem.completed ? design.completedColor : design.defaultColor
                        Behavior on color {
                            ColorAnimation { duration: design.completionDuration; easing.type: Easing.InOutQuad }
                        }
                    }
                    TapHandler {
                        onTapped: root.startEditing()
                    }
                    FocusMark {}
                }

                Row {
                    id: trailingButtons
                    height: parent.height

                    KeyboardAction {
                        objectName: "repeatButton"
                        visible: root.todoItem.hasRepeat
                        width: design.repeatButtonSize.width + 2 * design.repeatButtonHorizontalPadding
                        height: parent.height
                        name: Localization.localizedFormat(viewStrings.repeat, [todoText.text])
                        takesTaps: true
                        onActivated: root.repeatRequested()

                        Image {
                            anchors.centerIn: parent
                            width: design.repeatButtonSize.width
                            height: design.repeatButtonSize.height
                            sourceSize.width: design.repeatButtonSize.width
                            sourceSize.height: design.repeatButtonSize.height
                            source: Localization.image(design.repeatButtonImage)
                        }
                    }

                    Item {
                        objectName: "ddayBadge"
                        visible: root.todoItem.hasDday
                        width: badge.width + 2 * design.ddayHorizontalPadding
                        height: parent.height

                        Rectangle {
                            id: badge
                            anchors.centerIn: parent
                            width: ddayText.implicitWidth + 2 * design.ddayHorizontal
                            height: ddayText.implicitHeight + 2 * design.ddayVertical
                            radius: design.ddayRadius
                            color: design.ddayBackgroundColor

                            Text {
                                id: ddayText
                                anchors.centerIn: parent
                                text: root.todoItem.hasDday ? TodoDateTexts.ddayCount(root.todoItem.ddayDate) : ""
                                font.pixelSize: design.ddayFontSize
                                font.bold: true
                                color: design.ddayTextColor
                            }
                        }
                    }

                    KeyboardAction {
                        objectName: "moreButton"
                        Keys.onTabPressed: event => {
                            event.accepted = false
                            root.leaving(event, 1)
                        }
                        width: design.rowButtonSize
                        height: parent.height
                        name: Localization.localizedFormat(viewStrings.options, [todoText.text])
                        takesTaps: true
                        onActivated: root.moreRequested()

                        Image {
                            anchors.centerIn: parent
                            width: design.rowButtonSize
                            height: design.rowButtonSize
                            fillMode: Image.Pad
                            source: Localization.image(design.rowMoreButtonName)
                        }
                    }
                }
            }

            // Edit layout, made only while editing: a row shown but not edited costs less. Qt
            // 6.4's Loader cannot build this file's bound components; a Repeater of at most one
            // can.
            Repeater {
                model: viewState.isEditing ? 1 : 0

                Row {
                    anchors.fill: parent
                    spacing: design.editSpacing

                    Image {
                        width: design.iconSize.width
                        height: design.iconSize.height
                        anchors.verticalCenter: parent.verticalCenter
                        fillMode: Image.Pad
                        source: Localization.image(root.todoItem.completed ? design.doneImageName : design.offImageName)
                    }

                    Column {
                        width: parent.width - design.iconSize.width - design.editSpacing
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: design.editUnderlineSpacing

                        TodoTextInput {
                            id: editField
                            objectName: "editField"
                            width: parent.width
                            Accessible.name: Localization.localized(viewStrings.textField)
                            font.pixelSize: design.editFontSize
                            clip: true
                            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            EnterKey.type: Qt.EnterKeyDone
                            onAccepted: root.submit()
                            onActiveFocusChanged: {
                                if (!activeFocus && viewState.isEditing)
                                    root.submit()
                            }
                            // As a tap elsewhere does: the field lets go and the edit is sent; the
                            // keyboard stays on the row.
                            Keys.onEscapePressed: textArea.forceActiveFocus()
                            // The field starts with the text as it is when editing starts.
                            Component.onCompleted: {
                                editField.text = root.todoItem.todo
                                viewState.editField = editField
                            }
                        }

                        Rectangle {
                            width: parent.width
                            height: design.editUnderlineHeight
                            color: Colors.black
                        }
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: design.dividerColor
        }
    }
}
