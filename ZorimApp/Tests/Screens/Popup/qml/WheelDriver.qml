import QtQuick
import QtTest

// Turns wheel columns as a finger does: a slow drag that comes to rest before it lets go,
// so the column does not fling, or a quick swipe that does. The events' own times make the
// speed: a drag whose moves come a millisecond apart flings, however long the test waits.
QtObject {
    required property TestCase test

    function rowHeight(column) {
        return column.height / column.visibleItemCount
    }

    function settle(column) {
        test.tryVerify(() => !column.moving, 5000)
    }

    // Positive rows turn to later values (the finger moves up). A finger finds the column
    // drawn: a non-wrapping column places its rows when it is first drawn.
    function turn(column, rows) {
        test.waitForRendering(column)
        const x = column.width / 2
        // From the far edge, so the finger stays on the column.
        const startY = rows > 0 ? column.height - rowHeight(column) / 2 : rowHeight(column) / 2
        const distance = -rows * rowHeight(column)
        const steps = Math.max(8, Math.abs(distance) / 3)
        test.mousePress(column, x, startY)
        for (let step = 1; step <= steps; ++step)
            test.mouseMove(column, x, startY + distance * step / steps, 16)
        test.mouseRelease(column, x, startY + distance, Qt.LeftButton, Qt.NoModifier, 300)
        settle(column)
    }

    function swipe(column) {
        test.mouseDrag(column, column.width / 2, column.height - 5, 0, -(column.height - 10), Qt.LeftButton,
                       Qt.NoModifier, 2)
        settle(column)
    }
}
