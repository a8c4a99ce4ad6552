import QtQuick
import QtQuick.Controls
import ZorimApp

// A notice over the home screen, read to its end before the user goes on: its words and one
// button. Closing it gives the keys back to what held them before it opened.
Dialog {
    id: notice

    required property string text
    // The object name of the words, for tests and tools.
    property alias textObjectName: words.objectName
    // What held the keys as the notice opened.
    property Item keysBefore: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? parent.width - 2 * 27 : 0
    modal: true
    focus: true
    standardButtons: Dialog.Ok

    // Keys reach an item of the dialog, not the dialog itself: the text takes them.
    Label {
        id: words
        focus: true
        Keys.onReturnPressed: notice.accept()
        Keys.onEnterPressed: notice.accept()
        width: notice.availableWidth
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: notice.text
    }

    // A closed popup leaves the keys with the window, not with any control in it.
    onClosed: {
        if (keysBefore !== null)
            keysBefore.forceActiveFocus()
    }

    Component.onCompleted: {
        standardButton(Dialog.Ok).text = Localization.localized("store_notice_ok")
        keysBefore = parent ? parent.Window.activeFocusItem : null
        open()
    }
}
