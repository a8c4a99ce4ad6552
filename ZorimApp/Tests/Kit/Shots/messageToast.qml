import QtQuick
import ZorimApp

ShotScreen {
    id: screen
    ToastModifier {
        anchors.fill: parent
        isShowing: screen.showing
        hideInterval: 60000
        builder: Component { MessageToastView { message: "할 일을 내일로 옮겼어요" } }
    }
}
