import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 400

    property int buttonTaps: 0
    property var announced: []

    // The event bus of the test run; what the areas announce goes through execute, which the
    // test's own isWritingMode signals do not.
    readonly property ZorimControl bus: kitBus

    Connections {
        target: root.bus
        function onEvent(event) {
            root.announced = root.announced.concat([event.isWrite])
        }
    }

    CompletionTouchModifier {
        id: marked
        width: 390
        height: 200
        control: root.bus

        Rectangle {
            id: button
            x: 20
            y: 20
            width: 100
            height: 44
            color: "#F66161"
            MouseArea {
                anchors.fill: parent
                onClicked: root.buttonTaps++
            }
        }
    }

    Component {
        id: lateArea
        CompletionTouchModifier {
            y: 200
            width: 390
            height: 200
            control: root.bus
        }
    }

    TestCase {
        name: "CompletionTouchModifier"
        when: windowShown

        function init() {
            root.bus.isWritingMode(null, false)
            root.buttonTaps = 0
            root.announced = []
        }

        function test_idleAreaSendsNothing() {
            mouseClick(root, 300, 150)
            mouseClick(root, 70, 42)
            compare(root.announced, [])
            compare(root.buttonTaps, 1)
        }

        function test_tapWhileWritingEndsIt_data() {
            return [
                { tag: "without a to-do", todo: null },
                { tag: "for a row", todo: { id: "2F1B" } },
            ]
        }

        function test_tapWhileWritingEndsIt(data) {
            root.bus.isWritingMode(data.todo, true)
            compare(marked.isWriting, true)
            mouseClick(root, 300, 150)
            compare(root.announced, [false])
            compare(marked.isWriting, false)
            mouseClick(root, 300, 150)
            compare(root.announced, [false])
        }

        function test_buttonTapWhileWritingActsAndEndsWriting() {
            root.bus.isWritingMode(null, true)
            mouseClick(root, 70, 42)
            compare(root.buttonTaps, 1)
            compare(root.announced, [false])
        }

        function test_dragIsNoTap() {
            root.bus.isWritingMode(null, true)
            mouseDrag(root, 300, 150, -100, 0)
            compare(root.announced, [])
        }

        function test_areaShownAfterWritingBeganStartsIdle() {
            root.bus.isWritingMode(null, true)
            const late = createTemporaryObject(lateArea, root)
            compare(late.isWriting, false)
            mouseClick(root, 200, 300)
            compare(root.announced, [])
            root.bus.isWritingMode(null, true)
            mouseClick(root, 200, 300)
            compare(root.announced, [false])
        }
    }
}
