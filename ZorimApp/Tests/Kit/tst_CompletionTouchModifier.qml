import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 400

    property int buttonTaps: 0
    property var announced: []

    // Stands in for the event bus: an announcement goes to every listener at once.
    QtObject {
        id: bus
        signal isWritingMode(var todo, bool isWirte)
        function executeIsWritingMode(todo, isWirte) {
            root.announced = root.announced.concat([isWirte])
            isWritingMode(todo, isWirte)
        }
    }

    CompletionTouchModifier {
        id: marked
        width: 390
        height: 200
        control: bus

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
            control: bus
        }
    }

    TestCase {
        name: "CompletionTouchModifier"
        when: windowShown

        function init() {
            bus.isWritingMode(null, false)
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
            bus.isWritingMode(data.todo, true)
            compare(marked.isWriting, true)
            mouseClick(root, 300, 150)
            compare(root.announced, [false])
            compare(marked.isWriting, false)
            mouseClick(root, 300, 150)
            compare(root.announced, [false])
        }

        function test_buttonTapWhileWritingActsAndEndsWriting() {
            bus.isWritingMode(null, true)
            mouseClick(root, 70, 42)
            compare(root.buttonTaps, 1)
            compare(root.announced, [false])
        }

        function test_dragIsNoTap() {
            bus.isWritingMode(null, true)
            mouseDrag(root, 300, 150, -100, 0)
            compare(root.announced, [])
        }

        function test_areaShownAfterWritingBeganStartsIdle() {
            bus.isWritingMode(null, true)
            const late = createTemporaryObject(lateArea, root)
            compare(late.isWriting, false)
            mouseClick(root, 200, 300)
            compare(root.announced, [])
            bus.isWritingMode(null, true)
            mouseClick(root, 200, 300)
            compare(root.announced, [false])
        }
    }
}
