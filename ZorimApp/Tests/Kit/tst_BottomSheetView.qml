import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    property bool showing: false
    property int builds: 0
    property int tapsBelow: 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapsBelow++
    }

    BottomSheetView {
        id: sheet
        anchors.fill: parent
        isShowing: root.showing
        onDismissRequested: root.showing = false
        contentView: Component {
            Rectangle {
                implicitHeight: 400
                color: "white"
                Component.onCompleted: root.builds++
            }
        }
    }

    SignalSpy {
        id: dismissSpy
        target: sheet
        signalName: "dismissRequested"
    }

    TestCase {
        name: "BottomSheetView"
        when: windowShown

        readonly property real restingTop: root.height - 400
        readonly property real stripY: restingTop + 10

        function sheetTop() {
            return sheet.contentItem.mapToItem(root, 0, 0).y
        }

        function init() {
            root.showing = false
            tryVerify(() => sheet.contentItem === null, 3000)
            dismissSpy.clear()
            root.builds = 0
            root.tapsBelow = 0
        }

        function show() {
            root.showing = true
            tryVerify(() => sheet.contentItem !== null && Math.abs(sheetTop() - restingTop) < 0.01, 3000)
        }

        // Pulls the strip quickly to 20 points short of `pull`, covers the rest at 100 points
        // per second (a predicted travel of about 50), then drifts by `drift` and lets go.
        function pullAndRelease(pull, drift, driftStep) {
            mousePress(root, 195, stripY)
            let y = 0
            for (; y + 20 <= pull - 20; y += 20)
                mouseMove(root, 195, stripY + y + 20, 16, Qt.LeftButton)
            for (; y < pull; y = Math.min(pull, y + 4))
                mouseMove(root, 195, stripY + Math.min(pull, y + 4), 40, Qt.LeftButton)
            for (let d = 0; Math.abs(d) < Math.abs(drift);) {
                d += driftStep
                mouseMove(root, 195, stripY + pull + d, 10, Qt.LeftButton)
            }
            mouseRelease(root, 195, stripY + pull + (drift || 0))
        }

        function test_contentIsBuiltOnlyWhileShowing() {
            compare(root.builds, 0)
            show()
            compare(root.builds, 1)
            root.showing = false
            tryVerify(() => sheet.contentItem === null, 3000)
            compare(root.builds, 1)
        }

        function test_hiddenSheetLetsTapsThrough() {
            mouseClick(root, 195, 700)
            compare(root.tapsBelow, 1)
            compare(dismissSpy.count, 0)
        }

        function test_sheetRestsOnTheBottomEdge() {
            show()
            compare(sheet.contentItem.width, root.width)
            compare(sheet.contentItem.height, 400)
        }

        function test_backdropTapCloses() {
            show()
            mouseClick(root, 195, 100)
            compare(dismissSpy.count, 1)
            compare(root.showing, false)
            tryVerify(() => sheet.contentItem === null, 3000)
            compare(root.tapsBelow, 0)
        }

        function test_tapOnTheSheetKeepsItOpen() {
            show()
            mouseClick(root, 195, restingTop + 200)
            compare(dismissSpy.count, 0)
            compare(root.tapsBelow, 0)
        }

        function test_release_data() {
            return [
                { tag: "slow release at half the height", pull: 200, drift: 0, step: 0, closes: true },
                { tag: "slow release one point short", pull: 199, drift: 0, step: 0, closes: false },
                { tag: "flung back up after reaching half", pull: 240, drift: -30, step: -15, closes: true },
                { tag: "flung back up short of half", pull: 150, drift: -30, step: -15, closes: false },
            ]
        }

        function test_release(data) {
            show()
            pullAndRelease(data.pull, data.drift, data.step)
            compare(dismissSpy.count, data.closes ? 1 : 0)
            compare(root.showing, !data.closes)
            if (!data.closes) {
                tryCompare(sheet, "contentOrigin", 0, 1000)
                compare(sheetTop(), restingTop)
            }
        }

        function test_sameDragAgainClosesAgain() {
            for (let i = 0; i < 2; ++i) {
                show()
                pullAndRelease(200, 0, 0)
                compare(dismissSpy.count, i + 1)
                tryVerify(() => sheet.contentItem === null, 3000)
            }
        }

        function test_fastFlickCloses() {
            show()
            mousePress(root, 195, stripY)
            for (let d = 15; d <= 60; d += 15)
                mouseMove(root, 195, stripY + d, 10, Qt.LeftButton)
            mouseRelease(root, 195, stripY + 60)
            compare(dismissSpy.count, 1)
            compare(root.showing, false)
        }

        function test_sheetFollowsDownwardDragsOnly() {
            show()
            mousePress(root, 195, stripY)
            mouseMove(root, 195, stripY - 40, 16, Qt.LeftButton)
            mouseMove(root, 195, stripY - 100, 16, Qt.LeftButton)
            wait(150) // the upward drag leaves the sheet where it is
            compare(sheetTop(), restingTop)
            mouseMove(root, 195, stripY + 40, 16, Qt.LeftButton)
            mouseMove(root, 195, stripY + 80, 16, Qt.LeftButton)
            tryCompare(sheet, "contentOrigin", 80, 1000)
            compare(sheetTop(), restingTop + 80)
            mouseMove(root, 195, stripY + 30, 16, Qt.LeftButton)
            tryCompare(sheet, "contentOrigin", 30, 1000)
            mouseMove(root, 195, stripY - 50, 16, Qt.LeftButton)
            wait(150) // the upward drag leaves the sheet where it is
            compare(sheet.contentOrigin, 30)
            mouseMove(root, 195, stripY - 60, 200, Qt.LeftButton)
            mouseRelease(root, 195, stripY - 60)
            compare(root.showing, true)
            tryCompare(sheet, "contentOrigin", 0, 1000)
        }

        function test_touchUnderTenPointsDoesNothing() {
            show()
            mousePress(root, 195, stripY)
            mouseMove(root, 195, stripY + 9, 16, Qt.LeftButton)
            wait(150) // a touch this short moves nothing
            mouseRelease(root, 195, stripY + 9)
            compare(sheet.contentOrigin, 0)
            compare(dismissSpy.count, 0)
        }

        function test_dragOnTheContentDoesNotMoveTheSheet() {
            show()
            mousePress(root, 195, restingTop + 100)
            for (let d = 20; d <= 300; d += 20)
                mouseMove(root, 195, restingTop + 100 + d, 10, Qt.LeftButton)
            mouseRelease(root, 195, restingTop + 400)
            wait(150) // the sheet stays put
            compare(sheet.contentOrigin, 0)
            compare(sheetTop(), restingTop)
            compare(dismissSpy.count, 0)
        }

        function test_nextShowingAfterDragCloseStartsAtRest() {
            show()
            pullAndRelease(300, 0, 0)
            compare(root.showing, false)
            verify(sheet.contentOrigin > 200)
            tryVerify(() => sheet.contentItem === null, 3000)
            root.showing = true
            compare(sheet.contentOrigin, 0)
            tryVerify(() => Math.abs(sheetTop() - restingTop) < 0.01, 3000)
        }
    }
}
