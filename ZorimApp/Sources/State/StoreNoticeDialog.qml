import QtQuick
import QtQuick.Controls
import ZorimApp

// What became of the store file, told over the home screen; closing it tells the app the
// user has read it.
Dialog {
    id: storeNotice
    objectName: "storeNotice"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width - 2 * 27 : 0
    modal: true
    focus: true
    standardButtons: Dialog.Ok
    onClosed: ZorimApp.dismissStoreNotice()

    // Keys reach an item of the dialog, not the dialog itself: the text takes them.
    Label {
        objectName: "storeNoticeText"
        focus: true
        Keys.onReturnPressed: storeNotice.accept()
        Keys.onEnterPressed: storeNotice.accept()
        width: storeNotice.availableWidth
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: ZorimApp.storeNotice
    }

    Component.onCompleted: {
        standardButton(Dialog.Ok).text = Localization.localized("store_notice_ok")
        open()
    }
}
