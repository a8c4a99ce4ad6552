pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Sets, replaces or clears the D-day of a someday to-do: a wheel of days and, when the to-do
// has a D-day, an unset strip below it. Each finished write signals confirm() or deleted();
// the host closes the popup.
WheelPopupCard {
    id: root

    required property todoModel todoModel
    required property ZorimControl control

    signal cancel()
    signal confirm()
    signal deleted()

    QtObject {
        id: viewStrings
        readonly property string title: "set_dday_title"
        readonly property string complete: "set_dday_confirm"
        readonly property string cancel: "set_dday_cancel"
        readonly property string unset: "set_dday_count_unset"
    }

    QtObject {
        id: design
        readonly property real deleteButtonFontSize: 15
        readonly property color deleteButtonTextColor: Colors.zorimPink
        readonly property real deleteButtonTextVertical: 17
        readonly property color buttonTopBorder: Colors.gray200
        readonly property real buttonTopBorderHeight: 1
    }

    startDate: viewModel.targetDate
    components: WheelDate.Components.date
    title: Localization.localized(viewStrings.title)
    cancelText: Localization.localized(viewStrings.cancel)
    completeText: Localization.localized(viewStrings.complete)
    onCancelTapped: root.cancel()
    onCompleteTapped: date => viewModel.update(date)

    DdayPopupViewModel {
        id: viewModel
        todoModel: root.todoModel
        control: root.control
        onDidUpdateDday: root.confirm()
        onDidDeleteDday: root.deleted()
    }

    footer: Column {
        id: unsetPart
        // Only for a to-do that has a D-day.
        visible: viewModel.hasDdayDate

        Rectangle {
            width: root.width
            height: design.buttonTopBorderHeight
            color: design.buttonTopBorder
        }

        // An item around the text: a Text passes a press on to the items under it, which
        // would take the tap over.
        KeyboardAction {
            objectName: "unsetButton"
            width: root.width
            implicitHeight: unsetLabel.implicitHeight
            name: unsetLabel.text
            onActivated: unsetAction.act()

            Text {
                id: unsetLabel
                width: parent.width
                topPadding: design.deleteButtonTextVertical
                bottomPadding: design.deleteButtonTextVertical
                horizontalAlignment: Text.AlignHCenter
                text: Localization.localized(viewStrings.unset)
                color: design.deleteButtonTextColor
                font.pixelSize: design.deleteButtonFontSize
            }

            OverlayActionTapHandler {
                id: unsetAction
                onTriggered: viewModel.deleteDday()
            }
        }
    }
}
