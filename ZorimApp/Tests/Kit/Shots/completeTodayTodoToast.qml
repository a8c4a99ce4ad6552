import QtQuick
import ZorimApp

ShotScreen {
    id: screen
    ToastModifier {
        anchors.fill: parent
        isShowing: screen.showing
        hideInterval: 60000
        builder: Component { CompleteTodayTodoToastView {} }
    }
}
