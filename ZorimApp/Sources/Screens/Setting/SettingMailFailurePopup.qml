pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Says that no mail program could take the feedback mail, and where to write instead: the
// address, which the caller has put on the clipboard. One dark button across the card; its
// presenter closes it.
ConfirmationCard {
    id: root

    // The address to write to.
    required property string address

    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string title: "setting_mail_unavailable_title"
        readonly property string description: "setting_mail_unavailable_text"
        readonly property string confirm: "setting_mail_unavailable_button"
    }

    QtObject {
        id: design
        readonly property real titleTop: 36
        readonly property color confirm: Colors.gray900
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localizedFormat(viewStrings.description, [root.address])
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: design.confirm
    titleTop: design.titleTop
    showsCancel: false
    onConfirmTapped: root.confirm()
}
