import QtQuick

// A filled rectangle that rounds only the chosen corners, each an arc of the same
// radius, reduced to half the shorter side when larger (the default rounds the ends
// fully). The corner names differ from the transform-origin names every Item already has
// (Item.TopLeft...), which would otherwise shadow them.
//     RoundedCorners { radius: 15; corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner }
// Drawn as plain rectangles, a rounded one with a square laid over each corner kept sharp:
// they share one batch and the shaders every screen already uses, where a path would bring
// a shader of its own.
Item {
    id: shape

    enum Corner {
        TopLeftCorner = 1,
        TopRightCorner = 2,
        BottomLeftCorner = 4,
        BottomRightCorner = 8,
        AllCorners = 15
    }

    property real radius: Infinity
    property int corners: RoundedCorners.AllCorners
    property color color: "white"

    readonly property real effectiveRadius: Math.max(0, Math.min(radius, width / 2, height / 2))

    // Smoothed arcs, as a path fill draws them.
    Rectangle {
        anchors.fill: parent
        radius: shape.effectiveRadius
        antialiasing: true
        color: shape.color
    }
    Rectangle {
        visible: !(shape.corners & RoundedCorners.TopLeftCorner)
        width: shape.effectiveRadius
        height: shape.effectiveRadius
        color: shape.color
    }
    Rectangle {
        visible: !(shape.corners & RoundedCorners.TopRightCorner)
        x: shape.width - width
        width: shape.effectiveRadius
        height: shape.effectiveRadius
        color: shape.color
    }
    Rectangle {
        visible: !(shape.corners & RoundedCorners.BottomLeftCorner)
        y: shape.height - height
        width: shape.effectiveRadius
        height: shape.effectiveRadius
        color: shape.color
    }
    Rectangle {
        visible: !(shape.corners & RoundedCorners.BottomRightCorner)
        x: shape.width - width
        y: shape.height - height
        width: shape.effectiveRadius
        height: shape.effectiveRadius
        color: shape.color
    }
}
