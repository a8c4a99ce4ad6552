import QtQuick
import ZorimApp

// Makes its content a drop target of the to-do drag and, with `allowsDrag`, a drag source
// picked up by a long press. The content is the modifier's children. A row stands for its
// to-do (`todoId`); a header or a hint row stands for its whole list (empty `todoId`).
// While a drag hovers, entering here reorders or moves the dragged to-do in the shown
// lists; the page's drag layer follows the finger and drops.
Item {
    id: root

    property TodoViewModel viewModel
    property int listType: TodoViewModel.Today
    property string todoId: ""
    property bool allowsDrag: true
    // A row on its way to its new place passes the finger: meeting it then is no wish to move
    // the carried to-do back, so it takes no drop until it has arrived.
    property bool isSliding: false
    property DraggingTodoLayer dragLayer

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    onIsSlidingChanged: {
        if (!isSliding && root.dragLayer)
            root.dragLayer.lookAgain()
    }

    DropArea {
        anchors.fill: parent
        onEntered: drag => {
            if (root.isSliding) {
                drag.accepted = false
                return
            }
            if (root.viewModel.isDragging)
                root.viewModel.dragEnter(root.listType, root.todoId)
        }
    }

    TapHandler {
        id: longPress
        enabled: root.allowsDrag
        onLongPressed: root.dragLayer.begin(root.todoId, root, longPress.point.scenePosition)
    }
}
