pragma Singleton
import QtQuick
// Qt's own type of the page stack, not a style's file: a style's type can be unloaded.
import QtQuick.Templates as T

QtObject {
    // Whether the item lies on a layer a presentation covers. A presentation disables what it
    // covers (a page stack, a presentation under it), so that it takes no input; a popup is
    // see-through, and its dimming hides nothing from a screen reader: the controls there
    // leave the reader's tree (`Accessible.ignored: PresentCover.covers(root)`). A control
    // disabled on its own stays in it, read as unavailable.
    function covers(item: Item): bool {
        if (item.enabled)
            return false
        for (let at = item.parent; at !== null; at = at.parent) {
            if (!at.enabled && ((at as T.StackView) !== null || (at as PresentModifier) !== null))
                return true
        }
        return false
    }
}
