import QtQuick
import QtTest
import ZorimApp

// Goes through a window's Tab stops with the keyboard alone and reads each stop as a screen
// reader does, by its accessible name. Every stop must show the focus mark, its own or, for a
// text field, its box's, and show it whole: no item that clips and no window edge cuts it.
QtObject {
    required property TestCase test
    // Any item of the window walked.
    required property Item window
    readonly property string focusedName: name(window.Window.activeFocusItem)

    function focused() {
        return window.Window.activeFocusItem
    }

    function name(item) {
        return item ? item.Accessible.name : "(nothing)"
    }

    function showsMark(item) {
        return markOf(item) !== null
    }

    // The stop's shown focus mark, its own or its box's.
    function markOf(item) {
        for (const owner of [item, item.parent]) {
            for (let i = 0; owner && i < owner.children.length; ++i) {
                const child = owner.children[i]
                if ((child as FocusMark) !== null && child.visible)
                    return child
            }
        }
        return null
    }

    // Whether the stop's mark lies whole inside each item that clips it and the window, once
    // the stop is in sight.
    function markIsWhole(item) {
        const mark = markOf(item)
        if (mark === null)
            return false
        for (let owner = mark.parent; owner !== null; owner = owner.parent) {
            if (!owner.clip && owner.parent !== null)
                continue
            const start = mark.mapToItem(owner, 0, 0)
            const end = mark.mapToItem(owner, mark.width, mark.height)
            if (start.x < -0.5 || start.y < -0.5 || end.x > owner.width + 0.5 || end.y > owner.height + 0.5)
                return false
        }
        return true
    }

    // The name of each stop that `count` presses of `key` (Tab or Backtab) reach, in order.
    function walk(key, count) {
        const names = []
        for (let i = 0; i < count; ++i) {
            test.keyClick(key)
            const item = focused()
            test.verify(item !== null, "a stop has the focus")
            test.verify(showsMark(item), "the focus mark on " + name(item))
            test.tryVerify(() => markIsWhole(item), 1000, "the whole focus mark on " + name(item))
            names.push(name(item))
        }
        return names
    }

    // Tabs on until the stop of that name has the focus; fails after `limit` presses.
    function reach(stopName, limit) {
        for (let i = 0; i < (limit || 20) && name(focused()) !== stopName; ++i)
            test.keyClick(Qt.Key_Tab)
        test.compare(name(focused()), stopName)
        test.verify(showsMark(focused()), "the focus mark on " + stopName)
    }
}
