pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// Deletes a to-do of a repeat series: the whole series or only this one, chosen on two radio
// rows (only this one when the popup opens). Confirm starts the deletion and leaves the popup
// as it is; each finished deletion signals confirm(), after which the view model asks the
// bus to reload the calendar.
ConfirmationCard {
    id: root

    required property todoModel todoModel
    required property ZorimControl control
    required property ZRNotification notification
    readonly property int currentSelectedOption: viewState.currentSelectedOption

    signal cancel()
    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_repeat_delete_title"
        readonly property string description: "popup_repeat_delete_text"
        readonly property string confirm: "popup_repeat_delete_confirm"
        readonly property string cancel: "popup_repeat_delete_cancel"
        readonly property string deleteAll: "popup_repeat_delete_option1"
        readonly property string deleteToday: "popup_repeat_delete_option2"
    }

    QtObject {
        id: design
        readonly property real optionFontSize: 16
        readonly property color optionTextColor: Colors.black
        readonly property real checkContainerTop: 20
        readonly property real checkContainerHorizontal: 20
        readonly property real checkSpace: 13
        readonly property real checkVertical: 18
        readonly property real checkLeading: 18
        readonly property real optionLeading: 10
        readonly property real checkSize: 24
        readonly property color checklistContainer: Colors.gray100
        readonly property real checklistRadius: 8
        readonly property string checkOn: "btnSelectOn"
        readonly property string checkOff: "btnSelectOff"
    }

    QtObject {
        id: viewState
        property int currentSelectedOption: RepeatDeletePopupViewModel.RepeatDeleteOption.deleteToday
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localized(viewStrings.description)
    cancelText: Localization.localized(viewStrings.cancel)
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: Colors.gray900
    buttonsTop: 20
    isDestructive: true
    onCancelTapped: root.cancel()
    onConfirmTapped: viewModel.deleteTodo(viewState.currentSelectedOption)

    RepeatDeletePopupViewModel {
        id: viewModel
        todoModel: root.todoModel
        control: root.control
        notification: root.notification
        onDidSuccesDelete: root.confirm()
    }

    middle: Item {
        id: optionsView
        Layout.fillWidth: true
        implicitHeight: box.height + design.checkContainerTop

        Rectangle {
            id: box
            x: design.checkContainerHorizontal
            y: design.checkContainerTop
            width: parent.width - 2 * design.checkContainerHorizontal
            height: rows.implicitHeight + 2 * design.checkVertical
            radius: design.checklistRadius
            color: design.checklistContainer

            Column {
                id: rows
                x: design.checkLeading
                y: design.checkVertical
                width: parent.width - design.checkLeading
                spacing: design.checkSpace

                Repeater {
                    model: [RepeatDeletePopupViewModel.RepeatDeleteOption.deleteAll,
                            RepeatDeletePopupViewModel.RepeatDeleteOption.deleteToday]

                    KeyboardAction {
                        id: row
                        // The option.
                        required property int modelData
                        readonly property int option: modelData
                        readonly property bool isSelected: option === viewState.currentSelectedOption

                        objectName: "option" + option
                        width: rows.width
                        height: Math.max(design.checkSize, label.implicitHeight)
                        name: label.text
                        Accessible.role: Accessible.RadioButton
                        Accessible.checkable: true
                        Accessible.checked: row.isSelected
                        onActivated: viewState.currentSelectedOption = row.option

                        Image {
                            objectName: "check"
                            width: design.checkSize
                            height: design.checkSize
                            anchors.verticalCenter: parent.verticalCenter
                            sourceSize.width: design.checkSize
                            sourceSize.height: design.checkSize
                            source: Localization.image(row.isSelected ? design.checkOn : design.checkOff)
                        }

                        Text {
                            id: label
                            x: design.checkSize + design.optionLeading
                            width: parent.width - x
                            anchors.verticalCenter: parent.verticalCenter
                            wrapMode: Text.Wrap
                            text: Localization.localized(row.option === RepeatDeletePopupViewModel.RepeatDeleteOption.deleteAll
                                                        ? viewStrings.deleteAll : viewStrings.deleteToday)
                            color: design.optionTextColor
                            font.pixelSize: design.optionFontSize
                        }

                        OverlayTapHandler {
                            onTapped: row.activated()
                        }
                    }
                }
            }
        }
    }
}
