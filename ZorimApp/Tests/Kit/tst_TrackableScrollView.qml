import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 600

    property int ups: 0
    property int downs: 0

    TrackableScrollView {
        id: view
        anchors.fill: parent
        onUp: root.ups++
        onDown: root.downs++

        Column {
            Repeater {
                model: 40
                Rectangle {
                    width: 390
                    height: 50
                    color: index % 2 ? "white" : "#F6F8FA"
                }
            }
        }
    }

    TestCase {
        name: "TrackableScrollView"
        when: windowShown

        function init() {
            root.ups = 0
            root.downs = 0
        }

        function cleanup() {
            tryVerify(() => !view.children[0].moving, 5000)
            view.children[0].contentY = 0
        }

        function drag(points) {
            mousePress(root, points[0][0], points[0][1])
            for (let i = 1; i < points.length; ++i)
                mouseMove(root, points[i][0], points[i][1], 16, Qt.LeftButton)
            const last = points[points.length - 1]
            mouseRelease(root, last[0], last[1])
        }

        function test_shortDragReportsNothing() {
            drag([[195, 300], [195, 297], [195, 294], [195, 291]])
            compare(root.ups, 0)
            compare(root.downs, 0)
        }

        function test_upwardDragReportsEveryChangeAndScrolls() {
            drag([[195, 400], [195, 380], [195, 350], [195, 320], [195, 290], [195, 260]])
            verify(root.ups >= 4, root.ups)
            compare(root.downs, 0)
            verify(view.contentY > 0)
        }

        function test_directionFollowsTheStartingPoint() {
            view.children[0].contentY = 500
            drag([[195, 300], [195, 270], [195, 250], [195, 280], [195, 320], [195, 350]])
            verify(root.ups >= 3, root.ups)
            verify(root.downs >= 2, root.downs)
        }

        function test_horizontalDragReportsNothing() {
            drag([[100, 300], [130, 300], [160, 300], [200, 300]])
            compare(root.ups, 0)
            compare(root.downs, 0)
        }

        function test_scrollsVerticallyByDefault() {
            compare(view.axes, Qt.Vertical)
            compare(view.children[0].flickableDirection, Flickable.VerticalFlick)
        }
    }
}
