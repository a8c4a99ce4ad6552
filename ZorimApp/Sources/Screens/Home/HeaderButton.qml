import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// A header button drawn by its image alone, dimmed while pressed.
AbstractButton {
    id: button

    property string imageName
    property size size

    implicitWidth: size.width
    implicitHeight: size.height
    opacity: pressed ? 0.2 : 1

    contentItem: Image {
        sourceSize.width: button.size.width
        sourceSize.height: button.size.height
        source: Localization.image(button.imageName)
    }
}
