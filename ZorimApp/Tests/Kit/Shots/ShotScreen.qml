import QtQuick

// A screen of list rows under an overlay, so that its dimming and placement show.
Rectangle {
    id: screen
    width: 390
    height: 844
    color: "white"

    property bool showing: false

    Column {
        x: 20
        y: 60
        spacing: 18
        Repeater {
            model: ["장보기", "Write the weekly report", "운동 30분", "Call the dentist", "책 읽기"]
            Text {
                text: modelData
                font.pixelSize: 17
                color: "#222222"
            }
        }
    }

    Timer {
        running: true
        interval: 50
        onTriggered: screen.showing = true
    }
}
