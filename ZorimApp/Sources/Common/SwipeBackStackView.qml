import QtQuick
import QtQuick.Controls

// A page stack whose pages can be swiped away from the left screen edge, also pages
// without a back button. The swipe can begin only when a page is pushed over the
// root page, so the root can never be swiped away.
StackView {
    id: stack

    property real edgeWidth: 20
    // How far the page must be dragged, as a share of the width, to go back.
    property real popThreshold: 0.3

    MouseArea {
        id: edge
        z: 1
        width: stack.edgeWidth
        height: stack.height
        enabled: stack.depth > 1 && !stack.busy

        property real pressX: 0

        onPressed: (mouse) => { pressX = mouse.x }
        onPositionChanged: (mouse) => {
            if (stack.currentItem)
                stack.currentItem.x = Math.max(0, mouse.x - pressX)
        }
        onReleased: (mouse) => {
            const travelled = mouse.x - pressX
            if (travelled > stack.width * stack.popThreshold && stack.depth > 1)
                stack.pop()
            else if (stack.currentItem)
                stack.currentItem.x = 0
        }
        onCanceled: {
            if (stack.currentItem)
                stack.currentItem.x = 0
        }
    }
}
