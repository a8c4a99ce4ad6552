pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Asks before a to-do's existing repeat rule is changed, which deletes the repeats on the days
// the new rule leaves out; only reports the tapped button.
ConfirmationCard {
    id: root

    signal cancel()
    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_repeat_change_title"
        readonly property string description: "popup_repeat_change_text"
        readonly property string confirm: "popup_repeat_change_confirm"
        readonly property string cancel: "popup_repeat_change_cancel"
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localized(viewStrings.description)
    cancelText: Localization.localized(viewStrings.cancel)
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: Colors.gray900
    isDestructive: true
    onCancelTapped: root.cancel()
    onConfirmTapped: root.confirm()
}
