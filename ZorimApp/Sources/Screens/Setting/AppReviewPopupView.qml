pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// Asks for a review: the picture, a title, a text, and a light cancel button on the left and
// a dark ok button on the right, equally wide. It only reports the tapped button; its
// presenter closes it.
ConfirmationCard {
    id: root

    signal cancel()
    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_review_title"
        readonly property string description: "popup_review_text"
        readonly property string cancel: "popup_review_btn_cancel"
        readonly property string confirm: "popup_review_btn_ok"
    }

    QtObject {
        id: design
        readonly property string titleImage: "imgZorimReview"
        readonly property size titleImageSize: Qt.size(103, 130)
        readonly property real titleImageTop: 24
        readonly property real titleTop: 36
        readonly property color confirm: Colors.gray900
    }

    title: Localization.localized(viewStrings.title)
    description: Localization.localized(viewStrings.description)
    cancelText: Localization.localized(viewStrings.cancel)
    confirmText: Localization.localized(viewStrings.confirm)
    confirmColor: design.confirm
    titleTop: design.titleTop
    header: Item {
        Layout.fillWidth: true
        Layout.topMargin: design.titleImageTop
        implicitHeight: design.titleImageSize.height

        Image {
            objectName: "titleImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: design.titleImageSize.width
            height: design.titleImageSize.height
            fillMode: Image.Stretch
            sourceSize.width: design.titleImageSize.width
            sourceSize.height: design.titleImageSize.height
            source: Localization.image(design.titleImage)
        }
    }
    onCancelTapped: root.cancel()
    onConfirmTapped: root.confirm()
}
