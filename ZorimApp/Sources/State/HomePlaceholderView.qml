import QtQuick
import ZorimApp

// Stands where the home screen goes, built from the root state.
Rectangle {
    required property QtObject zorimState

    color: "white"

    Text {
        anchors.centerIn: parent
        text: "Zorim"
        font.pixelSize: 20
        color: "#222222"
    }
}
