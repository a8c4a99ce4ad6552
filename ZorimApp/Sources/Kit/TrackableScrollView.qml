import QtQuick

// A scroll view that also reports which way the finger moves: once a drag has gone 10
// points, every change of it calls up() while the finger is above where it started and
// down() while it is below, without taking the drag away from the scrolling. The content
// is the view's children; it scrolls along `axes` (Qt.Vertical, Qt.Horizontal or both).
Item {
    id: root

    property int axes: Qt.Vertical
    default property alias content: scroll.flickableData
    readonly property alias contentY: scroll.contentY
    readonly property alias contentX: scroll.contentX
    // The scrolling itself, for a host that moves or holds it (as a drag near an edge does).
    readonly property alias flickable: scroll
    signal up()
    signal down()

    QtObject {
        id: design
        readonly property real dragMinimumDistance: 10
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        flickableDirection: root.axes === (Qt.Vertical | Qt.Horizontal) ? Flickable.HorizontalAndVerticalFlick
                          : root.axes === Qt.Horizontal ? Flickable.HorizontalFlick : Flickable.VerticalFlick
        contentWidth: root.axes & Qt.Horizontal ? contentItem.childrenRect.width : width
        contentHeight: root.axes & Qt.Vertical ? contentItem.childrenRect.height : height
    }

    // Watches the finger from above the scrolling without grabbing it, so that the scrolling
    // gets every movement too.
    Item {
        anchors.fill: parent

        PointHandler {
            id: finger

            property bool isDragging: false

            onActiveChanged: isDragging = false
            onPointChanged: {
                if (!active)
                    return
                const dx = point.scenePosition.x - point.scenePressPosition.x
                const dy = point.scenePosition.y - point.scenePressPosition.y
                if (!isDragging && Math.hypot(dx, dy) < design.dragMinimumDistance)
                    return
                isDragging = true
                if (dy < 0)
                    root.up()
                if (dy > 0)
                    root.down()
            }
        }
    }
}
