import QtQuick
import ZorimApp

// The congratulation when every to-do of the day is completed: an animation speaking one of
// four congratulations, chosen afresh each time the toast is built and kept while it shows.
// Centred in a space `maximumWidth` wide, it is drawn whole inside it, shifted leftwards as it
// is: a message too long for it wraps.
Row {
    id: root

    readonly property string message: design.completeMessages[Math.floor(Math.random() * design.completeMessages.length)]
    property real maximumWidth: Infinity
    // Read out as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.message

    QtObject {
        id: design
        readonly property list<string> completeMessages: [
            Localization.localized("toast_complete_1"),
            Localization.localized("toast_complete_2"),
            Localization.localized("toast_complete_3"),
            Localization.localized("toast_complete_4"),
        ]
        readonly property string animationName: "zorim_congrat"
        readonly property string tailImageName: "toastTail"
        readonly property size animationSize: Qt.size(105, 105)
        readonly property size tailImageSize: Qt.size(13, 13)
        readonly property real tailYOffset: 25
        readonly property real toastYOffset: 20
        readonly property real containerXOffset: -7
    }

    spacing: 0
    transform: Translate { x: design.containerXOffset }

    ZorimAnimationView {
        anchors.verticalCenter: parent.verticalCenter
        width: design.animationSize.width
        height: design.animationSize.height
        jsonName: design.animationName
    }

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: design.tailImageSize.width
        height: design.tailImageSize.height
        sourceSize.width: design.tailImageSize.width
        sourceSize.height: design.tailImageSize.height
        fillMode: Image.Stretch
        source: Localization.image(design.tailImageName)
        transform: Translate { y: design.tailYOffset }
    }

    MessageToastView {
        anchors.verticalCenter: parent.verticalCenter
        // The shift takes the row that far beyond a centred place on one side.
        maximumWidth: root.maximumWidth - design.animationSize.width - design.tailImageSize.width
                      - 2 * Math.abs(design.containerXOffset)
        message: root.message
        transform: Translate { y: design.toastYOffset }
    }
}
