import QtQuick
import ZorimApp

ShotScreen {
    id: screen
    ToastModifier {
        anchors.fill: parent
        isShowing: screen.showing
        hideInterval: 60000
        builder: Component { ImageToastView { imageString: "toastTail"; message: "Alarm set for 9:00 AM" } }
    }
}
