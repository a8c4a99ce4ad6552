pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Asks before one to-do is deleted. Remove starts the deletion and leaves the popup as it is;
// each finished deletion signals deleted(), and the host closes the popup.
ConfirmationCard {
    id: root

    required property todoModel todoModel
    required property ZorimControl control
    required property ZRNotification notification

    signal cancel()
    signal deleted()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_todo_delete_title"
        readonly property string description: "popup_todo_delete_description"
        readonly property string confirm: "popup_remove"
        readonly property string cancel: "popup_cancel"
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localized(viewStrings.description)
    cancelText: Localization.localized(viewStrings.cancel)
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: Colors.vembaRed
    isDestructive: true
    onCancelTapped: root.cancel()
    onConfirmTapped: viewModel.deleteTodo()

    DeletePopupViewModel {
        id: viewModel
        todoModel: root.todoModel
        control: root.control
        notification: root.notification
        onDidSuccessDelete: root.deleted()
    }
}
