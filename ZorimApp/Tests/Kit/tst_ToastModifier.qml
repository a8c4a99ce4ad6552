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

    ToastModifier {
        id: toast
        anchors.fill: parent
        isShowing: root.showing
        onDismissRequested: root.showing = false
        builder: Component {
            MessageToastView {
                message: toast.content ? toast.content.message : ""
                Component.onCompleted: root.builds++
            }
        }
    }

    SignalSpy {
        id: dismissSpy
        target: toast
        signalName: "dismissRequested"
    }

    TestCase {
        name: "ToastModifier"
        when: windowShown

        function init() {
            root.showing = false
            tryVerify(() => toast.contentItem === null, 3000)
            toast.hideInterval = 2000
            toast.content = { message: "first" }
            dismissSpy.clear()
            root.builds = 0
            root.tapsBelow = 0
        }

        function test_hidesItselfAfterTwoSeconds() {
            root.showing = true
            verify(toast.contentItem !== null)
            wait(1000) // half its time: still shown
            compare(root.showing, true)
            tryCompare(root, "showing", false, 5000)
            compare(dismissSpy.count, 1)
            tryVerify(() => toast.contentItem === null, 3000)
        }

        function test_sitsAtTheBottomCentre() {
            root.showing = true
            const item = toast.contentItem
            const box = item.mapToItem(root, 0, 0)
            compare(box.y + item.height, root.height)
            verify(Math.abs(box.x + item.width / 2 - root.width / 2) <= 0.5)
        }

        function test_tapHidesAtOnce() {
            root.showing = true
            tryCompare(toast.contentItem, "opacity", 1, 3000)
            const item = toast.contentItem
            const centre = item.mapToItem(root, item.width / 2, item.height / 2)
            mouseClick(root, centre.x, centre.y)
            compare(root.showing, false)
            compare(dismissSpy.count, 1)
            compare(root.tapsBelow, 0)
        }

        function test_showingAgainStartsTheTimeAnew() {
            toast.hideInterval = 1000
            root.showing = true
            wait(500) // half of the first showing's time
            const item = toast.contentItem
            const centre = item.mapToItem(root, item.width / 2, item.height / 2)
            mouseClick(root, centre.x, centre.y)
            compare(root.showing, false)
            wait(100) // a moment hidden before showing again
            root.showing = true
            // Past the first showing's time, but not this one's.
            wait(600)
            compare(root.showing, true)
            compare(dismissSpy.count, 1)
            tryCompare(root, "showing", false, 3000)
            compare(dismissSpy.count, 2)
        }

        function test_newContentShowsAndStartsTheTimeAnew() {
            toast.hideInterval = 1000
            root.showing = true
            compare(toast.contentItem.message, "first")
            wait(600) // most of its time: still shown
            toast.content = { message: "second" }
            compare(toast.contentItem.message, "second")
            compare(root.builds, 2)
            wait(600) // past the first content's time: still shown
            compare(root.showing, true)
            tryCompare(root, "showing", false, 3000)
            compare(dismissSpy.count, 1)
        }

        function test_callerHidingCancelsTheTimer() {
            toast.hideInterval = 300
            root.showing = true
            root.showing = false
            tryVerify(() => toast.contentItem === null, 3000)
            wait(500) // past the cancelled time: no dismissal
            compare(dismissSpy.count, 0)
        }

        function test_hiddenToastBuildsNothingAndLetsTapsThrough() {
            mouseClick(root, root.width / 2, root.height - 10)
            compare(root.tapsBelow, 1)
            compare(root.builds, 0)
        }
    }
}
