import QtQuick
// Qt's own type of the field, which Qt Quick Controls' styles derive from.
import QtQuick.Templates as T

// Keeps the name in the save dialog Qt Quick draws. Entering a folder empties its name, and its
// Save stays grey until one is typed again: the name chosen so far is given back instead. A
// name the user empties stays empty.
Item {
    id: keeper

    // The overlay of the window the dialog is drawn in.
    required property Item overlay
    // The dialog's name field, once the dialog is drawn.
    property T.TextField field: null
    // The name the dialog opened with, or the one last typed: not a folder picked in its list.
    property string chosen

    function nameField(item: Item): T.TextField {
        if (item.objectName === "fileNameTextField")
            return item as T.TextField
        for (let i = 0; i < item.children.length; ++i) {
            const found = nameField(item.children[i])
            if (found !== null)
                return found
        }
        return null
    }

    // The dialog takes a name from its field when editing there ends.
    function giveBack() {
        if (chosen.length === 0)
            return
        field.insert(0, chosen)
        field.editingFinished()
    }

    // Once the dialog has done emptying: given back at once, the name would be emptied again.
    Timer {
        id: giveBackLater
        interval: 0
        onTriggered: {
            if (keeper.field.text.length === 0 && !keeper.field.activeFocus)
                keeper.giveBack()
        }
    }

    Connections {
        target: keeper.overlay
        function onVisibleChanged() {
            if (!keeper.overlay.visible)
                return
            if (keeper.field === null)
                keeper.field = keeper.nameField(keeper.overlay)
            if (keeper.field !== null)
                keeper.chosen = keeper.field.text
        }
    }

    Connections {
        target: keeper.field
        // Emptied while the user edits elsewhere: by the dialog.
        function onTextChanged() {
            if (keeper.field.text.length === 0 && !keeper.field.activeFocus)
                giveBackLater.restart()
        }
        function onTextEdited() {
            keeper.chosen = keeper.field.text
        }
    }
}
