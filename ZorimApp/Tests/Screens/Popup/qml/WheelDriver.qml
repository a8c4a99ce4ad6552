import QtQuick
import QtTest

// Turns wheel columns as a person does: drags pressed on any row, at any speed, wheel
// notches, clicks on a row and Up and Down keys. Rows are counted from the middle one:
// positive rows are later values (a drag moves up, the wheel turns down).
QtObject {
    required property TestCase test

    function rowHeight(column) {
        return column.height / column.visibleItemCount
    }

    // The centre of the row `row` rows below the middle one, in the column.
    function rowY(column, row) {
        return column.height / 2 + row * rowHeight(column)
    }

    function settle(column) {
        test.tryVerify(() => !column.moving, 5000)
    }

    // A slow drag that comes to rest before it lets go, pressed on the row `fromRow` rows
    // from the middle (by default the far edge, so the finger stays on the column).
    function turn(column, rows, fromRow) {
        test.waitForRendering(column)
        const x = column.width / 2
        const edge = Math.floor(column.visibleItemCount / 2)
        const startY = rowY(column, fromRow !== undefined ? fromRow : (rows > 0 ? edge : -edge))
        const distance = -rows * rowHeight(column)
        const steps = Math.max(8, Math.abs(distance) / 3)
        test.mousePress(column, x, startY)
        for (let step = 1; step <= steps; ++step)
            test.mouseMove(column, x, startY + distance * step / steps, 16)
        test.mouseRelease(column, x, startY + distance, Qt.LeftButton, Qt.NoModifier, 300)
        settle(column)
    }

    // A quick drag of `rows` rows: a few moves a millisecond apart.
    function flick(column, rows, fromRow) {
        test.waitForRendering(column)
        test.mouseDrag(column, column.width / 2, rowY(column, fromRow), 0, -rows * rowHeight(column), Qt.LeftButton,
                       Qt.NoModifier, 1)
        settle(column)
    }

    // A quick drag from the bottom edge far up past the column: twenty rows.
    function swipe(column) {
        flick(column, 20, Math.floor(column.visibleItemCount / 2))
    }

    // One wheel event per notch over the middle row.
    function notches(column, count) {
        for (let i = 0; i < Math.abs(count); ++i)
            test.mouseWheel(column, column.width / 2, column.height / 2, 0, count > 0 ? -120 : 120)
        settle(column)
    }

    function clickRow(column, row) {
        test.mouseClick(column, column.width / 2, rowY(column, row))
        settle(column)
    }

    // Focuses the column with a click on its middle row, then presses Down or Up.
    function keys(column, count) {
        clickRow(column, 0)
        for (let i = 0; i < Math.abs(count); ++i)
            test.keyClick(count > 0 ? Qt.Key_Down : Qt.Key_Up)
        settle(column)
    }
}
