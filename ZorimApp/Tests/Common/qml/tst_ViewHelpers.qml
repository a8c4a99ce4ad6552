import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import ZorimApp

TestCase {
    id: testCase
    name: "ViewHelpers"
    width: 390
    height: 844
    when: windowShown

    // The scenes live in a window of their own, the size of the phone screen: the
    // test runner's own window is not drawn offscreen.
    Window {
        id: stage
        width: 390
        height: 844
        visible: true
    }

    Component {
        id: framedScene
        Item {
            id: scene
            width: 390
            height: 844
            property alias flick: flick
            property alias probe: probe
            property var namedReports: []
            property var localReports: []

            Flickable {
                id: flick
                y: 100
                width: 390
                height: 300
                contentHeight: 2000
                Rectangle {
                    id: probe
                    x: 10
                    y: 20
                    width: 100
                    height: 40
                    ReadRect.space: flick
                    ReadRect.onRectChanged: scene.namedReports.push(ReadRect.rect)
                    Item {
                        anchors.fill: parent
                        ReadRect.space: probe
                        ReadRect.onRectChanged: scene.localReports.push(ReadRect.rect)
                    }
                }
            }
        }
    }

    Component {
        id: cornerScene
        Rectangle {
            width: 100
            height: 60
            color: "white"
            property alias shape: shape
            RoundedCorners {
                id: shape
                anchors.fill: parent
                radius: 20
                color: "black"
            }
        }
    }

    Component {
        id: pageComponent
        Rectangle { color: "white" }
    }

    Component {
        id: stackScene
        SwipeBackStackView {
            width: 390
            height: 844
            initialItem: pageComponent
        }
    }

    function test_frameFollowsMoves() {
        const scene = createTemporaryObject(framedScene, stage.contentItem)
        tryCompare(scene.namedReports, "length", 1)
        compare(scene.namedReports[0], Qt.rect(10, 20, 100, 40))
        compare(scene.localReports.length, 1)
        compare(scene.localReports[0], Qt.rect(0, 0, 100, 40))

        scene.probe.x = 60
        scene.probe.y = 70
        tryCompare(scene.namedReports, "length", 2)
        compare(scene.namedReports[1], Qt.rect(60, 70, 100, 40))

        // A scroll inside the named space moves the frame; the local frame stays.
        scene.flick.contentY = 50
        tryCompare(scene.namedReports, "length", 3)
        compare(scene.namedReports[2], Qt.rect(60, 20, 100, 40))

        // The same frame again reports nothing.
        scene.probe.x = 61
        scene.probe.x = 60
        wait(0) // a turn of the event loop: no report follows
        compare(scene.namedReports.length, 3)
        compare(scene.localReports.length, 1)

        scene.probe.width = 120
        tryCompare(scene.localReports, "length", 2)
        compare(scene.localReports[1], Qt.rect(0, 0, 120, 40))
    }

    function isBlack(image, x, y) {
        return image.pixel(x, y) == Qt.rgba(0, 0, 0, 1)
    }
    function isWhite(image, x, y) {
        return image.pixel(x, y) == Qt.rgba(1, 1, 1, 1)
    }

    function test_onlyChosenCornersAreRound_data() {
        return [
            { tag: "top corners", corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner,
              round: [true, true, false, false] },
            { tag: "bottom right", corners: RoundedCorners.BottomRightCorner, round: [false, false, false, true] },
            { tag: "none", corners: 0, round: [false, false, false, false] },
            { tag: "all", corners: RoundedCorners.AllCorners, round: [true, true, true, true] },
        ]
    }
    function test_onlyChosenCornersAreRound(data) {
        const scene = createTemporaryObject(cornerScene, stage.contentItem)
        scene.shape.corners = data.corners
        waitForRendering(scene)
        const image = grabImage(scene)
        const cornerPixels = [[1, 1], [98, 1], [1, 58], [98, 58]]
        for (let i = 0; i < 4; ++i) {
            const [x, y] = cornerPixels[i]
            verify(data.round[i] ? isWhite(image, x, y) : isBlack(image, x, y),
                   "corner " + i + " of " + data.tag)
        }
        verify(isBlack(image, 50, 30))
        verify(isBlack(image, 50, 1))
    }

    function test_radiusIsClampedToHalfTheShorterSide() {
        const scene = createTemporaryObject(cornerScene, stage.contentItem)
        scene.width = 100
        scene.height = 10
        scene.shape.radius = 15
        compare(scene.shape.effectiveRadius, 5)
        scene.shape.radius = Infinity
        compare(scene.shape.effectiveRadius, 5)
    }

    function test_swipeBackPopsOnlyAPushedPage() {
        const stack = createTemporaryObject(stackScene, stage.contentItem)
        tryCompare(stack, "busy", false)
        mouseDrag(stack, 5, 400, 250, 0)
        compare(stack.depth, 1)

        stack.push(pageComponent)
        tryCompare(stack, "busy", false)
        compare(stack.depth, 2)

        // A short drag, or one that starts away from the edge, keeps the page.
        mouseDrag(stack, 5, 400, 40, 0)
        compare(stack.depth, 2)
        tryCompare(stack.currentItem, "x", 0)
        mouseDrag(stack, 200, 400, 180, 0)
        compare(stack.depth, 2)

        mouseDrag(stack, 5, 400, 250, 0)
        tryCompare(stack, "depth", 1)
    }

    Component {
        id: pageWithButton
        Rectangle {
            property int taps: 0
            color: "white"
            MouseArea {
                width: 60
                height: 60
                y: 370
                onClicked: parent.taps++
            }
        }
    }

    function test_swipeBackLetsTapsThrough() {
        const stack = createTemporaryObject(stackScene, stage.contentItem)
        const pushed = stack.push(pageWithButton)
        tryCompare(stack, "busy", false)
        // Within the edge: the button under it gets the tap, the page stays.
        mouseClick(stack, 5, 400)
        mouseClick(stack, 15, 400)
        compare(stack.currentItem.taps, 2)
        compare(stack.depth, 2)
        // An upward drag from the edge does not move the page.
        mousePress(stack, 5, 600)
        for (let y = 580; y >= 400; y -= 20)
            mouseMove(stack, 8, y, -1, Qt.LeftButton)
        compare(stack.currentItem.x, 0)
        mouseRelease(stack, 8, 400)
        compare(stack.depth, 2)
        // A swipe that starts on the button takes the page back, without a tap.
        mouseDrag(stack, 5, 400, 250, 0)
        compare(pushed.taps, 2)
        tryCompare(stack, "depth", 1)
    }

    function test_safeAreaOfThePhoneScreen() {
        compare(SafeArea.top, 47)
        compare(SafeArea.bottom, 34)
        compare(SafeArea.leading, 0)
        compare(SafeArea.trailing, 0)
        SafeArea.top = 0
        compare(SafeArea.top, 0)
        SafeArea.top = 47
    }

    function test_paletteAndTextsReachQml() {
        compare(Colors.zorimPink, Qt.rgba(246 / 255, 97 / 255, 97 / 255, 1))
        compare(Colors.gray200.toString(), "#f0f2f4")
        verify(Localization.localized("calendar_monday") !== "calendar_monday")
        compare(Localization.localized("no_such_key"), "no_such_key")
        // A line may break between any two characters.
        compare(Localization.forceCharWrapping("ab"), "a\u200Bb")
    }

    SignalSpy {
        id: keyboardSpy
        target: keyboard
        signalName: "keyboardHeight"
    }
    KeyboardHelper { id: keyboard }

    function test_keyboardHeightIsDrivable() {
        keyboard.keyboardWillShow(Qt.rect(0, 508, 390, 336))
        keyboard.keyboardWillShow(Qt.rect(0, 464, 390, 380))
        keyboard.keyboardWillHide()
        compare(keyboardSpy.count, 2)
        compare(keyboardSpy.signalArguments[0][0], 336)
        compare(keyboardSpy.signalArguments[1][0], 0)
    }
}
