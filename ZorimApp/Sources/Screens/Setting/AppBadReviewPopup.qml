pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The follow-up after a declined review: a title, a text and one dark button across the
// card. It only reports the tap; its presenter closes it.
ConfirmationCard {
    id: root

    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_badreview_title"
        readonly property string description: "popup_badreview_text"
        readonly property string confirm: "popup_badreview_btn"
    }

    QtObject {
        id: design
        readonly property real titleTop: 36
        readonly property color confirm: Colors.gray900
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localized(viewStrings.description)
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: design.confirm
    titleTop: design.titleTop
    showsCancel: false
    onConfirmTapped: root.confirm()
}
