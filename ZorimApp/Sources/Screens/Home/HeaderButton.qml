import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// A header button drawn by its image alone, dimmed while pressed. Its `text` is not drawn:
// it is what a screen reader says. Space and Return press it, as a click does.
AbstractButton {
    id: button

    property string imageName
    property size size

    implicitWidth: size.width
    implicitHeight: size.height
    opacity: pressed ? 0.2 : 1
    // Set here too: a control names itself from its text only when a reader is on as it is made.
    Accessible.name: text
    Accessible.ignored: PresentCover.covers(button)
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    FocusMark { shown: button.visualFocus }

    contentItem: Image {
        sourceSize.width: button.size.width
        sourceSize.height: button.size.height
        source: Localization.image(button.imageName)
    }
}
