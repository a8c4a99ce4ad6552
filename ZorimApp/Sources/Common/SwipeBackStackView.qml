import QtQuick
import QtQuick.Controls.Basic

// A page stack whose pages can be swiped away from the left screen edge, also pages
// without a back button. The swipe can begin only when a page is pushed over the
// root page, so the root can never be swiped away.
StackView {
    id: stack

    property real edgeWidth: 20
    // How far the page must be dragged, as a share of the width, to go back.
    property real popThreshold: 0.3

    // Below the pages: what a page holds at the edge gets its taps, while the swipe still sees
    // every press there and takes over only once the finger moves sideways, also from a row.
    Item {
        id: edge
        z: -1
        width: stack.edgeWidth
        height: stack.height
        enabled: stack.depth > 1 && !stack.busy

        DragHandler {
            id: swipe
            target: null
            yAxis.enabled: false
            onTranslationChanged: {
                if (active && stack.currentItem)
                    stack.currentItem.x = Math.max(0, translation.x)
            }
            onActiveChanged: {
                if (active)
                    return
                if (translation.x > stack.width * stack.popThreshold && stack.depth > 1)
                    stack.pop()
                else if (stack.currentItem)
                    stack.currentItem.x = 0
            }
        }
    }
}
