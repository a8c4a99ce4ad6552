import QtQuick
import Qt.labs.lottieqt

// Plays the named vector animation of the application's resources once, from its first
// frame, scaled to fit with its aspect ratio kept. The name is read once: a later change
// neither restarts the animation nor loads another one. A missing animation shows nothing.
Item {
    id: root

    property string jsonName

    LottieAnimation {
        id: player
        anchors.fill: parent
        loops: 1
        autoPlay: true
        Component.onCompleted: source = "qrc:/ZorimApp/Resources/Animations/" + root.jsonName + ".json"
    }
}
