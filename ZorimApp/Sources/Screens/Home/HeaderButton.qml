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
    Keys.onReturnPressed: button.click()
    Keys.onEnterPressed: button.click()

    FocusMark { shown: button.visualFocus }

    contentItem: Image {
        sourceSize.width: button.size.width
        sourceSize.height: button.size.height
        source: Localization.image(button.imageName)
    }
}
