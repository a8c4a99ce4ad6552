import QtQuick
// Qt's own types of the dialog's controls: a style's types are files Qt can unload while
// this object's properties still name them.
import QtQuick.Templates as T

// Names, Tab stops and keys for the save dialog Qt Quick draws: its up button shows only an
// icon, its name field has no name of its own, Tab from a file of its list skips the field,
// the dialog opens with the keys nowhere, and its buttons take Space alone. The keys start
// in the name, with it selected; Return there saves, and Return on a button presses it.
Item {
    id: keys

    // The overlay of the window the dialog is drawn in.
    required property Item overlay
    // What the up button is read as.
    required property string upName
    // What the name field is read as: the words of the label beside it.
    required property string fileNameName
    // The dialog's file list, once the dialog is drawn.
    property ListView list: null
    property T.TextField field: null

    function named(item: Item, name: string): Item {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = named(item.children[i], name)
            if (found !== null)
                return found
        }
        return null
    }

    // The up button: the dialog's one tool button.
    function upButton(item: Item): T.ToolButton {
        const button = item as T.ToolButton
        if (button !== null)
            return button
        for (let i = 0; i < item.children.length; ++i) {
            const found = upButton(item.children[i])
            if (found !== null)
                return found
        }
        return null
    }

    // Qt's dialog makes its up button after it shows.
    function nameUpButton() {
        const up = upButton(overlay)
        if (up !== null)
            up.Accessible.name = Qt.binding(() => keys.upName)
    }

    // The dialog's buttons: Save, and Cancel.
    function buttonBox(item: Item): T.DialogButtonBox {
        const box = item as T.DialogButtonBox
        if (box !== null)
            return box
        for (let i = 0; i < item.children.length; ++i) {
            const found = buttonBox(item.children[i])
            if (found !== null)
                return found
        }
        return null
    }

    function pressOnReturn(button: T.AbstractButton) {
        const press = event => {
            if (!event.isAutoRepeat && button.enabled)
                button.clicked()
        }
        button.Keys.returnPressed.connect(press)
        button.Keys.enterPressed.connect(press)
    }

    // Return in the name saves once the dialog has taken the name, which it does as editing
    // there ends, after the field's accepted().
    function saveOnReturn(box: T.DialogButtonBox) {
        field.accepted.connect(() => Qt.callLater(() => {
            const save = box.standardButton(T.Dialog.Save) ?? box.standardButton(T.Dialog.Open)
            if (save && save.enabled && keys.overlay.visible)
                save.clicked()
        }))
    }

    // The dialog gives the keys to its list as it opens: they go on to the name then.
    property bool startsInTheName: false

    function startInTheName() {
        if (!startsInTheName || !list.activeFocus)
            return
        startsInTheName = false
        field.forceActiveFocus()
        field.selectAll()
    }

    // Each file of the list goes on to the name field.
    function leadFilesToField() {
        for (let i = 0; i < list.contentItem.children.length; ++i)
            list.contentItem.children[i].KeyNavigation.tab = field
    }

    Connections {
        target: keys.overlay
        function onVisibleChanged() {
            if (!keys.overlay.visible)
                return
            keys.startsInTheName = true
            if (keys.field !== null) {
                keys.startInTheName()
                return
            }
            const field = keys.named(keys.overlay, "fileNameTextField") as T.TextField
            const list = keys.named(keys.overlay, "fileDialogListView") as ListView
            if (field === null || list === null)
                return
            field.Accessible.name = Qt.binding(() => keys.fileNameName)
            field.KeyNavigation.backtab = list
            keys.field = field
            keys.list = list
            keys.nameUpButton()
            keys.leadFilesToField()
            const box = keys.buttonBox(keys.overlay)
            if (box !== null) {
                for (let i = 0; i < box.count; ++i)
                    keys.pressOnReturn(box.itemAt(i) as T.AbstractButton)
                keys.saveOnReturn(box)
            }
            keys.startInTheName()
        }
    }

    Connections {
        target: keys.list
        function onActiveFocusChanged() {
            keys.startInTheName()
        }
    }

    Connections {
        target: keys.list ? keys.list.contentItem : null
        function onChildrenChanged() {
            keys.nameUpButton()
            keys.leadFilesToField()
        }
    }
}
