import QtQuick
import ZorimApp

// The alarms the desktop could not show, told over the home screen; closing it tells the app
// the user has read them.
NoticeDialog {
    objectName: "alarmNotice"
    textObjectName: "alarmNoticeText"
    text: ZorimApp.alarmNotice
    onClosed: ZorimApp.dismissAlarmNotice()
}
