pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// One column of a wheel picker: `count` rows, the one at `currentIndex` in the middle. It
// follows a drag pressed on any of its rows for as long as the drag goes and rests on the
// nearest row when let go; it turns one row per wheel notch (a touchpad's pixels in
// proportion) and per Up or Down while it has the focus; a click selects the clicked row.
// Without `wrap` it stops at its first and last rows.
Item {
    id: root

    property int count: 0
    property int currentIndex: 0
    property bool wrap: false
    property int visibleItemCount: 5
    // The text of the row at an index.
    property var labelOf: index => String(index)
    // What the column sets, said before its value ("hour"); empty where the value says it.
    property string unitName: ""
    // The value at an index as a screen reader says it, where the label reads otherwise ("09").
    property var spokenOf: null
    property real fontSize: 20
    property color textColor: Colors.black
    readonly property real rowHeight: height / visibleItemCount
    // Dragged, or still gliding to its row.
    readonly property bool moving: input.isDragging || glide.running

    clip: true
    activeFocusOnTab: true
    // Heard as a spin box named by what it sets and the value it stands on.
    Accessible.role: Accessible.SpinBox
    Accessible.name: root.count > 0 ? root.spokenName(root.currentIndex) : ""
    Accessible.focusable: true
    Accessible.ignored: PresentCover.covers(root)

    QtObject {
        id: viewState
        // The row drawn in the middle, in rows; between two rows while the column moves. A
        // wrapping column counts on past its last row.
        property real position: 0
        // Wheel turns not yet worth a row.
        property real wheelRest: 0
        property real pixelRest: 0
    }

    QtObject {
        id: design
        readonly property int notch: 120
        readonly property int glideDuration: 120
    }

    Component.onCompleted: viewState.position = root.currentIndex
    // An index set from outside moves the drawing to it.
    onCurrentIndexChanged: {
        if (!input.isDragging && !glide.running)
            viewState.position = root.currentIndex
    }

    // Through a local: the linter takes a call on a variant property for a possible non-function.
    function labelAt(index: int): string {
        const label = root.labelOf
        return label(index)
    }

    function spokenName(index: int): string {
        const spoken = root.spokenOf
        const value = spoken ? spoken(index) : root.labelAt(index)
        if (root.unitName.length === 0)
            return value
        return Localization.localizedFormat("accessibility_wheel_value", [root.unitName, value])
    }

    function normalized(index: int): int {
        if (root.wrap)
            return ((index % root.count) + root.count) % root.count
        return Math.max(0, Math.min(root.count - 1, index))
    }

    function bounded(position: real): real {
        return root.wrap ? position : Math.max(0, Math.min(root.count - 1, position))
    }

    // Moves the drawing; the selection is the row nearest to the middle.
    function moveTo(position: real) {
        viewState.position = root.bounded(position)
        root.currentIndex = root.normalized(Math.round(viewState.position))
    }

    // Selects the row `rows` on from the one the column is heading for, and glides there.
    function turn(rows: int) {
        const from = glide.running ? glide.to : Math.round(viewState.position)
        glide.stop()
        let to = root.wrap ? from + rows : root.normalized(from + rows)
        // A wrapping column stays on its own rows: the drawing moves by whole turns with it.
        const shift = root.normalized(to) - to
        viewState.position += shift
        to += shift
        glide.from = viewState.position
        glide.to = to
        glide.start()
        root.currentIndex = to
    }

    NumberAnimation {
        id: glide
        target: viewState
        property: "position"
        duration: design.glideDuration
        easing.type: Easing.OutCubic
    }

    Repeater {
        // The visible rows and one more at each edge, for the rows coming in.
        model: root.visibleItemCount + 2

        Text {
            required property int index
            readonly property int row: Math.floor(viewState.position) - Math.floor(root.visibleItemCount / 2) - 1 + index
            readonly property real displacement: row - viewState.position

            width: root.width
            height: root.rowHeight
            y: (root.height - root.rowHeight) / 2 + displacement * root.rowHeight
            visible: root.count > 0 && (root.wrap || (row >= 0 && row < root.count))
            text: visible ? root.labelAt(root.normalized(row)) : ""
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: root.textColor
            font.pixelSize: root.fontSize
            // A day with its year is long in some languages: it shrinks rather than being cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: root.fontSize / 2
            opacity: 1.0 - Math.abs(displacement) / (root.visibleItemCount / 2 + 0.5)
        }
    }

    MouseArea {
        id: input
        property real pressY: 0
        property real pressPosition: 0
        property bool isDragging: false

        anchors.fill: parent
        // What is under the column, a list or a sheet, never takes the drag over.
        preventStealing: true

        onPressed: mouse => {
            root.forceActiveFocus(Qt.MouseFocusReason)
            glide.stop()
            pressY = mouse.y
            pressPosition = viewState.position
            isDragging = false
        }
        onPositionChanged: mouse => {
            if (!isDragging && Math.abs(mouse.y - pressY) < Qt.styleHints.startDragDistance)
                return
            isDragging = true
            root.moveTo(pressPosition + (pressY - mouse.y) / root.rowHeight)
        }
        onReleased: mouse => {
            const wasDragging = isDragging
            isDragging = false
            // A click selects the row under it.
            const rows = wasDragging ? 0 : Math.round((mouse.y - root.height / 2) / root.rowHeight)
            root.turn(rows)
        }
        onCanceled: {
            isDragging = false
            root.turn(0)
        }
    }

    WheelHandler {
        orientation: Qt.Vertical
        target: null
        onWheel: event => {
            // A touchpad gives pixels: a row's height of them is one row.
            if (event.pixelDelta.y !== 0) {
                viewState.pixelRest -= event.pixelDelta.y
                const rows = Math.trunc(viewState.pixelRest / root.rowHeight)
                viewState.pixelRest -= rows * root.rowHeight
                if (rows !== 0)
                    root.turn(rows)
                return
            }
            viewState.wheelRest -= event.angleDelta.y
            const notches = Math.trunc(viewState.wheelRest / design.notch)
            viewState.wheelRest -= notches * design.notch
            if (notches !== 0)
                root.turn(notches)
        }
    }

    Keys.onUpPressed: root.turn(-1)
    Keys.onDownPressed: root.turn(1)

    // Inside the edge: the column clips what lies outside it.
    FocusMark {
        anchors.margins: 2
    }
}
