import QtQuick
import ZorimApp

ShotScreen {
    id: screen
    BottomSheetView {
        anchors.fill: parent
        isShowing: screen.showing
        contentView: Component {
            Rectangle {
                implicitHeight: 400
                radius: 20
                color: "white"
                Text { x: 24; y: 32; text: "할 일 설정"; font.pixelSize: 20; font.bold: true; color: "#222222" }
                Text { x: 24; y: 80; text: "내일 하기"; font.pixelSize: 17; color: "#666666" }
                Text { x: 24; y: 120; text: "날짜 바꾸기"; font.pixelSize: 17; color: "#666666" }
            }
        }
    }
}
