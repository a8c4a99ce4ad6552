import QtQuick
// Qt's own types of the dialog's controls: a style's types are files Qt can unload while
// this object's properties still name them.
import QtQuick.Templates as T

// Names and Tab stops for the save dialog Qt Quick draws: its up button shows only an icon,
// its name field has no name of its own, and Tab from a file of its list skips the field.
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

    // Each file of the list goes on to the name field.
    function leadFilesToField() {
        for (let i = 0; i < list.contentItem.children.length; ++i)
            list.contentItem.children[i].KeyNavigation.tab = field
    }

    Connections {
        target: keys.overlay
        function onVisibleChanged() {
            if (keys.field !== null || !keys.overlay.visible)
                return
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
