import QtQuick
import ZorimApp

ShotScreen {
    id: screen
    PopupView {
        anchors.fill: parent
        needsDismissOnBackgroundTap: true
        isShowing: screen.showing
        contentView: Component {
            Rectangle {
                implicitHeight: 160
                radius: 16
                color: "white"
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 36
                    text: "이 할 일을 삭제할까요?"
                    font.pixelSize: 17
                    font.bold: true
                    color: "#222222"
                }
                Rectangle {
                    x: 16; y: 100; width: parent.width - 32; height: 44; radius: 8; color: "#F66161"
                    Text { anchors.centerIn: parent; text: "삭제"; color: "white"; font.pixelSize: 15; font.bold: true }
                }
            }
        }
    }
}
