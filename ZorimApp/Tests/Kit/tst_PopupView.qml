import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 414
    height: 844

    property bool showing: false
    property int builds: 0
    property int tapsBelow: 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.tapsBelow++
    }

    PopupView {
        id: popup
        anchors.fill: parent
        isShowing: root.showing
        onDismissRequested: root.showing = false
        contentView: Component {
            Rectangle {
                implicitHeight: 200
                radius: 12
                color: "white"
                Component.onCompleted: root.builds++
            }
        }
    }

    SignalSpy {
        id: dismissSpy
        target: popup
        signalName: "dismissRequested"
    }

    TestCase {
        name: "PopupView"
        when: windowShown

        function init() {
            root.showing = false
            tryVerify(() => popup.contentItem === null, 3000)
            root.width = 414
            popup.needsDismissOnBackgroundTap = false
            dismissSpy.clear()
            root.builds = 0
            root.tapsBelow = 0
        }

        function show() {
            root.showing = true
            tryVerify(() => popup.contentItem !== null && !popupMotion(), 3000)
        }

        function popupMotion() {
            return popup.contentItem.parent.scale !== 1
        }

        function test_contentWidth_data() {
            return [
                { tag: "414 wide", screen: 414, offered: 321 },
                { tag: "320 wide", screen: 320, offered: 266 },
                { tag: "wider than the maximum", screen: 600, offered: 321 },
            ]
        }

        function test_contentWidth(data) {
            root.width = data.screen
            show()
            compare(popup.contentItem.width, data.offered)
            const centre = popup.contentItem.mapToItem(root, popup.contentItem.width / 2, popup.contentItem.height / 2)
            // Centred to the nearest whole point, which keeps the card's edges crisp.
            verify(Math.abs(centre.x - data.screen / 2) <= 0.5)
            verify(Math.abs(centre.y - root.height / 2) <= 0.5)
        }

        function test_dimmingTap_data() {
            return [
                { tag: "dismiss allowed", allowed: true },
                { tag: "dismiss not allowed", allowed: false },
            ]
        }

        function test_dimmingTap(data) {
            popup.needsDismissOnBackgroundTap = data.allowed
            show()
            mouseClick(root, 20, 50)
            if (!data.allowed) {
                mouseClick(root, 200, 800)
                mouseClick(root, 400, 10)
            }
            compare(dismissSpy.count, data.allowed ? 1 : 0)
            compare(root.showing, !data.allowed)
            compare(root.tapsBelow, 0)
        }

        function test_tapOnTheContentKeepsItOpen() {
            popup.needsDismissOnBackgroundTap = true
            show()
            mouseClick(root, root.width / 2, root.height / 2)
            compare(dismissSpy.count, 0)
            compare(root.tapsBelow, 0)
        }

        function test_hiddenPopupBuildsNothingAndLetsTapsThrough() {
            mouseClick(root, 200, 400)
            compare(root.tapsBelow, 1)
            compare(root.builds, 0)
            show()
            root.showing = false
            tryVerify(() => popup.contentItem === null, 3000)
            compare(root.builds, 1)
        }
    }
}
