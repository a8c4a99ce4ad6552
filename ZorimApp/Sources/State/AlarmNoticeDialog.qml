import QtQuick
import QtQuick.Controls
import ZorimApp

// The alarms the desktop could not show, told over the home screen; closing it tells the app
// the user has read them.
Dialog {
    id: alarmNotice
    objectName: "alarmNotice"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width - 2 * 27 : 0
    modal: true
    focus: true
    standardButtons: Dialog.Ok
    onClosed: ZorimApp.dismissAlarmNotice()

    // Keys reach an item of the dialog, not the dialog itself: the text takes them.
    Label {
        objectName: "alarmNoticeText"
        focus: true
        Keys.onReturnPressed: alarmNotice.accept()
        Keys.onEnterPressed: alarmNotice.accept()
        width: alarmNotice.availableWidth
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: ZorimApp.alarmNotice
    }

    Component.onCompleted: {
        standardButton(Dialog.Ok).text = Localization.localized("store_notice_ok")
        open()
    }
}
