import QtQuick
import QtQuick.Shapes

// A filled rectangle that rounds only the chosen corners, each an arc of the same
// radius, reduced to half the shorter side when larger (the default rounds the ends
// fully). The corner names differ from the transform-origin names every Item already has
// (Item.TopLeft...), which would otherwise shadow them.
//     RoundedCorners { radius: 15; corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner }
Shape {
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
    property alias color: outline.fillColor

    readonly property real effectiveRadius: Math.max(0, Math.min(radius, width / 2, height / 2))
    readonly property real topLeftRadius: (corners & RoundedCorners.TopLeftCorner) ? effectiveRadius : 0
    readonly property real topRightRadius: (corners & RoundedCorners.TopRightCorner) ? effectiveRadius : 0
    readonly property real bottomLeftRadius: (corners & RoundedCorners.BottomLeftCorner) ? effectiveRadius : 0
    readonly property real bottomRightRadius: (corners & RoundedCorners.BottomRightCorner) ? effectiveRadius : 0

    antialiasing: true

    ShapePath {
        id: outline
        strokeWidth: -1
        fillColor: "white"
        fillRule: ShapePath.WindingFill
        startX: shape.topLeftRadius
        startY: 0

        PathLine { x: shape.width - shape.topRightRadius; y: 0 }
        PathArc {
            x: shape.width; y: shape.topRightRadius
            radiusX: shape.topRightRadius; radiusY: shape.topRightRadius
        }
        PathLine { x: shape.width; y: shape.height - shape.bottomRightRadius }
        PathArc {
            x: shape.width - shape.bottomRightRadius; y: shape.height
            radiusX: shape.bottomRightRadius; radiusY: shape.bottomRightRadius
        }
        PathLine { x: shape.bottomLeftRadius; y: shape.height }
        PathArc {
            x: 0; y: shape.height - shape.bottomLeftRadius
            radiusX: shape.bottomLeftRadius; radiusY: shape.bottomLeftRadius
        }
        PathLine { x: 0; y: shape.topLeftRadius }
        PathArc {
            x: shape.topLeftRadius; y: 0
            radiusX: shape.topLeftRadius; radiusY: shape.topLeftRadius
        }
    }
}
