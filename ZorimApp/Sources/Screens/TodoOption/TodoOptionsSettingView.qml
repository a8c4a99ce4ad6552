pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import ZorimApp

// The sheet of actions on one to-do: its text with the rename control, the tomorrow and
// change-date buttons (a today to-do) or the to-today button (a someday to-do), the repeat
// or D-day row, the alarm switch with the alarm time, and delete. What leads to another
// screen is only announced through the signals, with the to-do as the sheet holds it; the
// presenter decides what follows. open() gives the sheet its to-do, once; when
// `isPresented` turns false after it was true the sheet has closed and its to-do's alarm
// follows the store (a presenter may build the sheet before it shows it).
// Every tap handler of the sheet grabs its tap, so that the page under the sheet never sees it.
// Keys: Tab goes through the controls from the pencil on; Escape while the name is written
// ends writing as a tap on the sheet's blank area does, and closes nothing.
FocusScope {
    id: root

    property ZorimControl control
    property CalendarControl calendarControl
    property ZRNotification notification
    property bool isPresented: true

    readonly property TodoOptionsSettingViewModel viewModel: sheetModel
    // The keyboard's height, added below the content while it is up.
    property real bottomPadding: 0

    signal changeDateTapped(todo: todoModel)
    signal alarmDateTapped(todo: todoModel)
    signal deleteTapped(todo: todoModel)
    signal repeatTapped(todo: todoModel)
    signal ddayTapped(todo: todoModel)

    implicitWidth: 390
    implicitHeight: column.implicitHeight + root.bottomPadding
    focus: true

    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: Localization.localized(viewStrings.title)

    QtObject {
        id: design
        readonly property real commonHorizontal: 20
        readonly property real handlerTop: 12
        readonly property size handlerSize: Qt.size(50, 6)
        readonly property real handlerRadius: 3
        readonly property color handlerColor: Colors.gray400
        readonly property real titleTop: 21
        readonly property real nameTop: 10
        readonly property real nameHeight: 23
        readonly property real titleFontSize: 16
        readonly property color titleTextColor: Colors.gray900
        readonly property real todoNameFontSize: 16
        readonly property color todoNameTextColor: Colors.gray900
        readonly property size editButton: Qt.size(17, 17)
        readonly property real editUnderline: 2
        readonly property real buttonsTop: 20
        readonly property real buttonsSpace: 11
        readonly property color tomorrowButton: Colors.vembaBlue
        readonly property color changeButton: Colors.gray900
        readonly property real disabledOpacity: 0.3
        readonly property real settingsTop: 20
        readonly property size settingImage: Qt.size(22, 22)
        readonly property real settingsVertical: 15
        readonly property real settingsSpacing: 8
        readonly property real settingFontSize: 16
        readonly property color settingTextColor: Colors.black
        readonly property color dividerColor: Colors.gray200
        readonly property real toggleWidth: 40
        readonly property real toggleScale: 0.7
        readonly property real alarmDescriptionVertical: 17
        readonly property real alarmDescriptionHorizontal: 16
        readonly property color alarmDescriptionBackground: Colors.gray100
        readonly property real alarmDescriptionCorner: 4
        readonly property real deleteButtonTop: 20
        readonly property real deleteButtonVertical: 16
        readonly property real deleteFontSize: 16
        readonly property color deleteTextColor: Colors.vembaRed
        readonly property color container: Colors.white
        readonly property real containerCorner: 15
        readonly property string tomorrowImage: "icBigArrow"
        readonly property string changeImage: "icCalendar"
        readonly property string repeatImage: "icRepeat"
        readonly property string alarmImage: "icAlarm"
        readonly property string dDayImage: "icDday"
        readonly property string editImage: "icEdit"
        readonly property real keyboardResponse: 0.5
    }

    QtObject {
        id: viewStrings
        readonly property string title: "bottom_sheet_todo_option_title"
        readonly property string tomorrow: "bottom_sheet_tomorrow_button"
        readonly property string change: "bottom_sheet_change_button"
        readonly property string changeToday: "bottom_sheet_change_today_button"
        readonly property string repeatSetting: "bottom_sheet_repeat_setting"
        readonly property string alarm: "bottom_sheet_alarm_setting"
        readonly property string alarmDescription: "bottom_sheet_alarm_description"
        readonly property string deleteTodo: "bottom_sheet_todo_delete"
        readonly property string ddaySetting: "bottom_sheet_dday_setting"
        readonly property string alertTitle: "notification_permission_alert_title"
        readonly property string alertDescription: "notification_permission_alert_description"
        readonly property string alertCancel: "notification_permission_alert_cancel"
        readonly property string alertConfirm: "notification_permission_alert_confirm"
        readonly property string edit: "accessibility_todo_option_edit"
        readonly property string nameField: "accessibility_todo_option_name"
    }

    QtObject {
        id: viewState
        property bool isTodoEditMode: false
        property bool wasPresented: false
    }

    Component.onCompleted: viewState.wasPresented = root.isPresented

    function open(todo: todoModel) {
        alarmSwitch.checked = todo.receiveNotification
        sheetModel.open(todo)
    }

    function startEditing() {
        nameField.text = sheetModel.todoModel.todo
        viewState.isTodoEditMode = true
        nameField.forceActiveFocus()
    }

    // An empty text is refused; any other, the same text included, is stored as typed.
    function submit() {
        const text = nameField.text
        if (!TodoText.isEmpty(text))
            sheetModel.updateText(text)
        resetEditMode()
    }

    // Ended from the keyboard, the keys go on from the pencil.
    function submitByKey() {
        root.submit()
        editAction.forceActiveFocus()
    }

    function resetEditMode() {
        nameField.focus = false
        viewState.isTodoEditMode = false
        nameField.text = ""
    }

    onIsPresentedChanged: {
        if (root.isPresented) {
            viewState.wasPresented = true
        } else if (viewState.wasPresented) {
            root.resetEditMode()
            sheetModel.close()
        }
    }

    TodoOptionsSettingViewModel {
        id: sheetModel
        control: root.control
        calendarControl: root.calendarControl
        notification: root.notification
        onIsNotiPermissionAlertChanged: {
            if (sheetModel.isNotiPermissionAlert)
                permissionAlert.open()
            else
                permissionAlert.close()
        }
    }

    KeyboardHelper {
        id: keyboardHelper
        onKeyboardHeight: height => keyboardSpring.to = height
    }

    Spring {
        id: keyboardSpring
        response: design.keyboardResponse
        dampingFraction: 1
        onValueChanged: root.bottomPadding = keyboardSpring.value
    }

    RoundedCorners {
        anchors.fill: parent
        radius: design.containerCorner
        corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner
        color: design.container
    }

    // A tap on the sheet's blank area ends writing; the controls take their own taps.
    Item {
        anchors.fill: parent

        OverlayTapHandler {
            enabled: viewState.isTodoEditMode
            onTapped: root.submit()
        }
    }

    ColumnLayout {
        id: column
        x: design.commonHorizontal
        width: root.width - 2 * design.commonHorizontal
        spacing: 0

        Rectangle {
            objectName: "topHandler"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: design.handlerTop
            implicitWidth: design.handlerSize.width
            implicitHeight: design.handlerSize.height
            radius: design.handlerRadius
            antialiasing: true
            color: design.handlerColor
        }

        Text {
            objectName: "title"
            Layout.topMargin: design.titleTop
            text: Localization.localized(viewStrings.title)
            font.pixelSize: design.titleFontSize
            font.bold: true
            color: design.titleTextColor
        }

        // Both forms of the name row share one slot of the same height.
        Item {
            Layout.topMargin: design.nameTop
            Layout.fillWidth: true
            implicitHeight: design.nameHeight

            Row {
                objectName: "nameRow"
                visible: !viewState.isTodoEditMode
                height: parent.height
                spacing: 6

                Text {
                    objectName: "todoName"
                    width: Math.min(implicitWidth, column.width - design.editButton.width - parent.spacing)
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: sheetModel.todoModel.todo
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: design.todoNameFontSize
                    color: design.todoNameTextColor
                }

                Image {
                    objectName: "editButton"
                    anchors.verticalCenter: parent.verticalCenter
                    width: design.editButton.width
                    height: design.editButton.height
                    source: Localization.image(design.editImage)

                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: root.startEditing()
                    }

                    KeyboardAction {
                        id: editAction
                        focus: true
                        name: Localization.localized(viewStrings.edit)
                        onActivated: root.startEditing()
                    }
                }
            }

            Item {
                visible: viewState.isTodoEditMode
                anchors.fill: parent

                TodoTextInput {
                    id: nameField
                    objectName: "nameField"
                    width: parent.width
                    height: parent.height - design.editUnderline
                    verticalAlignment: TextInput.AlignVCenter
                    clip: true
                    font.pixelSize: design.todoNameFontSize
                    color: design.todoNameTextColor
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeyDone
                    activeFocusOnTab: true
                    Accessible.name: Localization.localized(viewStrings.nameField)
                    onAccepted: root.submitByKey()
                    Keys.onEscapePressed: root.submitByKey()
                }

                FocusMark {
                    shown: nameField.activeFocus
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: design.editUnderline
                    color: design.settingTextColor
                }
            }
        }

        RowLayout {
            objectName: "buttonsView"
            Layout.topMargin: design.buttonsTop
            Layout.fillWidth: true
            spacing: design.buttonsSpace

            TodoOptionButton {
                objectName: "tomorrowButton"
                visible: !sheetModel.isSomeday
                enabled: !sheetModel.hasNextRepeatTodo
                // Only its own state fades it, not a popup over the sheet.
                opacity: sheetModel.hasNextRepeatTodo ? design.disabledOpacity : 1
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                color: design.tomorrowButton
                imageName: design.tomorrowImage
                text: Localization.localized(viewStrings.tomorrow)
                onTapped: sheetModel.delayToTomorrow()
            }

            TodoOptionButton {
                objectName: "changeDateButton"
                visible: !sheetModel.isSomeday
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                color: design.changeButton
                imageName: design.changeImage
                text: Localization.localized(viewStrings.change)
                onTapped: root.changeDateTapped(sheetModel.todoModel)
            }

            TodoOptionButton {
                objectName: "changeTodayButton"
                visible: sheetModel.isSomeday
                Layout.fillWidth: true
                color: design.changeButton
                text: Localization.localized(viewStrings.changeToday)
                onTapped: sheetModel.moveToTodayTodo()
            }
        }

        TodoOptionSettingRow {
            objectName: "repeatRow"
            Layout.topMargin: design.settingsTop
            Layout.fillWidth: true
            visible: !sheetModel.isSomeday
            imageName: design.repeatImage
            title: Localization.localized(viewStrings.repeatSetting)
            value: sheetModel.repeatText
            onTapped: root.repeatTapped(sheetModel.todoModel)
        }

        TodoOptionSettingRow {
            objectName: "ddayRow"
            Layout.topMargin: design.settingsTop
            Layout.fillWidth: true
            visible: sheetModel.isSomeday
            imageName: design.dDayImage
            title: Localization.localized(viewStrings.ddaySetting)
            count: sheetModel.ddayCountText
            value: sheetModel.ddayDateText
            onTapped: root.ddayTapped(sheetModel.todoModel)
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: design.dividerColor
        }

        RowLayout {
            objectName: "alarmRow"
            Layout.fillWidth: true
            spacing: design.settingsSpacing

            // The whole row flips the switch, as the switch does.
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: {
                    alarmSwitch.toggle()
                    alarmSwitch.toggled()
                }
            }

            Image {
                Layout.topMargin: design.settingsVertical
                Layout.bottomMargin: design.settingsVertical
                Layout.preferredWidth: design.settingImage.width
                Layout.preferredHeight: design.settingImage.height
                source: Localization.image(design.alarmImage)
            }

            Text {
                text: Localization.localized(viewStrings.alarm)
                font.pixelSize: design.settingFontSize
                font.bold: true
                color: design.settingTextColor
            }

            Item {
                Layout.fillWidth: true
            }

            // Checked once, when the sheet opens; from then on the user's switch.
            PhoneSwitch {
                id: alarmSwitch
                objectName: "alarmSwitch"
                Layout.preferredWidth: design.toggleWidth
                scale: design.toggleScale
                Accessible.name: Localization.localized(viewStrings.alarm)
                onToggled: sheetModel.switchAlarm(alarmSwitch.checked)
            }
        }

        Rectangle {
            objectName: "alarmDescription"
            visible: alarmSwitch.checked
            Layout.fillWidth: true
            implicitHeight: alarmDescriptionRow.implicitHeight + 2 * design.alarmDescriptionVertical
            radius: design.alarmDescriptionCorner
            color: design.alarmDescriptionBackground

            RowLayout {
                id: alarmDescriptionRow
                anchors.fill: parent
                anchors.leftMargin: design.alarmDescriptionHorizontal
                anchors.rightMargin: design.alarmDescriptionHorizontal
                spacing: 0

                Text {
                    text: Localization.localized(viewStrings.alarmDescription)
                    font.pixelSize: design.settingFontSize
                    color: design.settingTextColor
                }

                Item {
                    Layout.fillWidth: true
                }

                TodoOptionArrowView {
                    objectName: "alarmDate"
                    visible: sheetModel.alarmDateText.length > 0
                    text: sheetModel.alarmDateText
                }
            }

            OverlayActionTapHandler {
                id: alarmDateHandler
                onTriggered: root.alarmDateTapped(sheetModel.todoModel)
            }

            KeyboardAction {
                name: Localization.localized(viewStrings.alarmDescription)
                Accessible.description: sheetModel.alarmDateText
                onActivated: alarmDateHandler.act()
            }
        }

        // The tap is taken by an item around the text: a Text hands a press it has no link
        // for back to the items under it, and the sheet's touch blocker would take it over.
        Item {
            objectName: "deleteButton"
            Layout.topMargin: design.deleteButtonTop
            Layout.fillWidth: true
            implicitHeight: deleteText.implicitHeight

            Text {
                id: deleteText
                width: parent.width
                topPadding: design.deleteButtonVertical
                bottomPadding: design.deleteButtonVertical
                horizontalAlignment: Text.AlignHCenter
                text: Localization.localized(viewStrings.deleteTodo)
                font.pixelSize: design.deleteFontSize
                font.bold: true
                color: design.deleteTextColor
            }

            OverlayActionTapHandler {
                id: deleteHandler
                onTriggered: root.deleteTapped(sheetModel.todoModel)
            }

            KeyboardAction {
                name: Localization.localized(viewStrings.deleteTodo)
                onActivated: deleteHandler.act()
            }
        }

        Item {
            implicitHeight: SafeArea.bottom
        }
    }

    Dialog {
        id: permissionAlert
        objectName: "permissionAlert"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: Localization.localized(viewStrings.alertTitle)
        onClosed: sheetModel.isNotiPermissionAlert = false

        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: Localization.localized(viewStrings.alertDescription)
        }

        footer: DialogButtonBox {
            Button {
                objectName: "alertCancel"
                text: Localization.localized(viewStrings.alertCancel)
                onClicked: permissionAlert.close()
            }
            Button {
                objectName: "alertConfirm"
                text: Localization.localized(viewStrings.alertConfirm)
                onClicked: {
                    permissionAlert.close()
                    if (root.notification)
                        root.notification.openSettings()
                }
            }
        }
    }
}
