import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 1000
    height: 400

    property int rowTaps: 0
    property var actions: []

    readonly property ZorimControl control: kitBus

    SwipeActionsModifier {
        id: swipe
        y: 100
        width: 390
        height: 56
        control: root.control
        onButtonAction: type => root.actions = root.actions.concat([type])

        Rectangle {
            anchors.fill: parent
            color: "white"
            MouseArea {
                anchors.fill: parent
                onClicked: root.rowTaps++
            }
        }
    }

    // Drawn ten times larger, so that one step of the pointer is a tenth of a point of the row.
    Item {
        y: 200
        scale: 10
        transformOrigin: Item.TopLeft

        SwipeActionsModifier {
            id: fineSwipe
            width: 100
            height: 10
            control: root.control

            Rectangle {
                anchors.fill: parent
                color: "white"
            }
        }
    }

    Component {
        id: unmeasuredRow
        SwipeActionsModifier {}
    }

    TestCase {
        name: "SwipeActionsModifier"
        when: windowShown

        readonly property real rowY: 128

        function init() {
            root.rowTaps = 0
            root.actions = []
        }

        function cleanup() {
            // Back to closed: an open row is shut by a rightward drag.
            if (swipe.willDelete)
                drag([320, 390])
            tryCompare(swipe, "xOffset", 0, 3000)
            compare(swipe.willDelete, false)
        }

        // Presses at the first x, moves through the others and lets go at the last.
        function drag(xs) {
            mousePress(root, xs[0], rowY)
            for (let i = 1; i < xs.length; ++i)
                mouseMove(root, xs[i], rowY, 16, Qt.LeftButton)
            mouseRelease(root, xs[xs.length - 1], rowY)
        }

        function test_rowFollowsTheFingerAtOnce() {
            mousePress(root, 300, rowY)
            mouseMove(root, 280, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, -20)
            mouseMove(root, 220, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, -80)
            mouseRelease(root, 220, rowY)
        }

        function test_release_data() {
            return [
                { tag: "pulled 80", end: -80, opens: true },
                { tag: "let go at -61", end: -61, opens: true },
                { tag: "let go at -60.9", end: -60.9, opens: false },
                { tag: "short pull", end: -30, opens: false },
                { tag: "rightward", end: 40, opens: false },
            ]
        }

        function test_release(data) {
            // On the row drawn ten times larger: 10 pointer steps make a point.
            const startX = 950
            const endX = startX + data.end * 10
            const fineY = 250
            mousePress(root, startX, fineY)
            const step = endX < startX ? -100 : 100
            for (let x = startX + step; step < 0 ? x > endX : x < endX; x += step)
                mouseMove(root, x, fineY, 16, Qt.LeftButton)
            mouseMove(root, endX, fineY, 16, Qt.LeftButton)
            compare(fineSwipe.xOffset, Math.min(data.end, 0))
            mouseRelease(root, endX, fineY)
            compare(fineSwipe.willDelete, data.opens)
            tryCompare(fineSwipe, "xOffset", data.opens ? -62 : 0, 3000)
            if (data.opens) {
                mousePress(root, 300, fineY)
                mouseMove(root, 1000, fineY, 16, Qt.LeftButton)
                mouseRelease(root, 1000, fineY)
                tryCompare(fineSwipe, "xOffset", 0, 3000)
            }
        }

        function test_sameSwipeAgainOpensAgain() {
            for (let i = 0; i < 2; ++i) {
                drag([300 + 30 * i, 280 + 30 * i, 220 + 30 * i])
                compare(swipe.willDelete, true)
                drag([320 + 30 * i, 390])
                compare(swipe.willDelete, false)
            }
        }

        function test_goingBackRightStopsTheRow() {
            mousePress(root, 300, rowY)
            mouseMove(root, 280, rowY, 16, Qt.LeftButton)
            mouseMove(root, 230, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, -70)
            mouseMove(root, 310, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, -70)
            mouseRelease(root, 310, rowY)
            compare(swipe.willDelete, true)
        }

        function test_openRowFollowsBothWays_data() {
            return [
                { tag: "30 to the right", end: 330, during: -32 },
                { tag: "62 to the right", end: 362, during: 0 },
                { tag: "80 to the right", end: 380, during: 0 },
            ]
        }

        function test_openRowFollowsBothWays(data) {
            drag([300, 280, 220])
            tryCompare(swipe, "xOffset", -62, 3000)
            mousePress(root, 320, rowY)
            mouseMove(root, 335, rowY, 16, Qt.LeftButton)
            mouseMove(root, data.end + 20, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, data.during)
            mouseRelease(root, data.end, rowY)
            compare(swipe.willDelete, false)
            tryCompare(swipe, "xOffset", 0, 3000)
        }

        function test_tapOnTheDeleteAreaReportsOnce() {
            drag([300, 280, 220])
            tryCompare(swipe, "xOffset", -62, 3000)
            mouseClick(root, 390 - 31, rowY)
            compare(root.actions, [SwipeActionsModifier.SwipeActionType.Delete])
            compare(swipe.willDelete, true)
            compare(swipe.xOffset, -62)
            compare(root.rowTaps, 0)
        }

        function test_rowKeepsItsOwnTaps() {
            mouseClick(root, 200, rowY)
            compare(root.rowTaps, 1)
            compare(swipe.xOffset, 0)
        }

        function test_writingModeClosesAnOpenRow() {
            drag([300, 280, 220])
            tryCompare(swipe, "xOffset", -62, 3000)
            root.control.isWritingMode(null, false)
            wait(100) // the closing request of another row leaves it open
            compare(swipe.xOffset, -62)
            root.control.isWritingMode({ id: "A" }, true)
            tryCompare(swipe, "xOffset", 0, 3000)
            // Still counted open: the next drag starts from the open position.
            compare(swipe.willDelete, true)
            mousePress(root, 320, rowY)
            mouseMove(root, 335, rowY, 16, Qt.LeftButton)
            compare(swipe.xOffset, -47)
            mouseRelease(root, 335, rowY)
            tryCompare(swipe, "xOffset", 0, 3000)
        }

        function test_unmeasuredRowHasNoDeleteArea() {
            const unmeasured = createTemporaryObject(unmeasuredRow, root)
            compare(unmeasured.width, 0)
            const area = unmeasured.children[0].children[1]
            compare(area.width, 0)
        }
    }
}
