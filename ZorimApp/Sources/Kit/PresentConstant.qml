pragma Singleton
import QtQuick
import QtQuick.Controls.Basic

QtObject {
    // Response, in seconds, of the spring that shows and hides every overlay.
    readonly property real transitionDuration: 0.3

    // Whether the item lies on a layer a presentation covers. A presentation disables what it
    // covers (a page stack, a presentation under it), so that it takes no input; a popup is
    // see-through, and its dimming hides nothing from a screen reader: the controls there
    // leave the reader's tree (`Accessible.ignored: PresentConstant.covers(root)`). A control
    // disabled on its own stays in it, read as unavailable.
    function covers(item: Item): bool {
        if (item.enabled)
            return false
        for (let at = item.parent; at !== null; at = at.parent) {
            if (!at.enabled && ((at as StackView) !== null || (at as PresentModifier) !== null))
                return true
        }
        return false
    }
}
