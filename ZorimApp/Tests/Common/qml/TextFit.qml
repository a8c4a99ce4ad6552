import QtQuick

// Finds the texts of a view that a person could not read whole: cut short, wider or taller
// than their box, cut off by an item that clips them or by the window's edge (along the ways
// no list around them scrolls). Hidden texts are left out.
QtObject {
    function isShown(item) {
        for (let each = item; each; each = each.parent) {
            if (!each.visible || each.opacity === 0)
                return false
        }
        return true
    }

    function describe(text, why) {
        return (text.objectName || "text") + " \"" + text.text + "\" " + why
    }

    // The text's box in `other`'s coordinates.
    function boxIn(text, other) {
        return text.mapToItem(other, 0, 0, text.width, text.height)
    }

    function check(text, found) {
        if (text.truncated)
            found.push(describe(text, "is cut short"))
        if (text.contentWidth > text.width - text.leftPadding - text.rightPadding + 1)
            found.push(describe(text, "is wider than its box"))
        if (text.contentHeight > text.height - text.topPadding - text.bottomPadding + 1)
            found.push(describe(text, "is taller than its box"))
        let scrollsX = false
        let scrollsY = false
        for (let each = text.parent; each; each = each.parent) {
            const isFlickable = each.contentHeight !== undefined && each.contentY !== undefined
            if (isFlickable) {
                scrollsX = scrollsX || each.contentWidth > each.width + 0.5
                scrollsY = scrollsY || each.contentHeight > each.height + 0.5
            }
            if (!each.clip)
                continue
            const box = boxIn(text, each)
            if (!scrollsX && (box.x < -0.5 || box.x + box.width > each.width + 0.5))
                found.push(describe(text, "is cut at the side by " + (each.objectName || each)))
            if (!scrollsY && (box.y < -0.5 || box.y + box.height > each.height + 0.5))
                found.push(describe(text, "is cut at the bottom or top by " + (each.objectName || each)))
        }
        const window = text.Window.window
        const box = boxIn(text, null)
        if (!scrollsX && (box.x < -0.5 || box.x + box.width > window.width + 0.5))
            found.push(describe(text, "leaves the window at the side"))
        if (!scrollsY && (box.y < -0.5 || box.y + box.height > window.height + 0.5))
            found.push(describe(text, "leaves the window at the bottom or top"))
    }

    // Why each text under `view` does not fit; empty when every one does.
    function problems(view) {
        const found = []
        const walk = item => {
            if (!item.visible || item.opacity === 0)
                return
            if (item.truncated !== undefined && item.lineCount !== undefined && item.text !== "")
                check(item, found)
            for (let i = 0; i < item.children.length; ++i)
                walk(item.children[i])
        }
        if (isShown(view))
            walk(view)
        return found
    }
}
