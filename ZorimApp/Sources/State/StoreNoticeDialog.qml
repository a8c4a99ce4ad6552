import QtQuick
import ZorimApp

// What became of the store file, told over the home screen; closing it tells the app the
// user has read it.
NoticeDialog {
    objectName: "storeNotice"
    textObjectName: "storeNoticeText"
    text: ZorimApp.storeNotice
    onClosed: ZorimApp.dismissStoreNotice()
}
