import QtQuick
import ZorimApp

// Marks an area whose tap ends writing mode. While writing mode is on, a tap anywhere on the
// area but in the field being typed in announces isWritingMode(no to-do, isWrite false) and
// takes the keyboard from the field, which then ends its edit as on Escape; the tap is seen
// alongside the taps of the content, so a button inside both acts and ends
// writing. Off writing mode the content alone receives taps. Each area starts idle and keeps
// the flag of the last writing-mode event that reached it. The content is the area's children.
//
// What this needs of `control`, the event bus:
//   signal isWritingMode(var todo, bool isWrite)
//       every writing-mode event, whoever announced it (todo: the row being edited or null)
//   function executeIsWritingMode(var todo, bool isWrite)
//       announces one: the bus then emits isWritingMode to every listener
Item {
    id: root

    property ZorimControl control
    readonly property alias isWriting: state.isWriting
    default property alias content: content.data

    // Sized by the content alone: the watching layer fills the area and must not hold it open
    // once the content shrinks.
    implicitWidth: content.childrenRect.width
    implicitHeight: content.childrenRect.height

    QtObject {
        id: state
        property bool isWriting: false
    }

    Connections {
        target: root.control
        function onIsWritingMode(todo: var, isWrite: bool) {
            state.isWriting = isWrite
        }
    }

    Item {
        id: content
        anchors.fill: parent
    }

    // A click into the field being typed in places its cursor: writing goes on.
    function isInFocusedField(scenePoint: point): bool {
        const field = root.Window.activeFocusItem as TextInput
        return field !== null && field.contains(field.mapFromItem(null, scenePoint.x, scenePoint.y))
    }

    // Lies above the content and only watches the finger, so the content's own taps happen
    // as well. A press let go without straying is a tap.
    Item {
        anchors.fill: parent
        z: 1

        PointHandler {
            id: finger

            property bool isTap: false

            enabled: state.isWriting
            onActiveChanged: {
                if (active) {
                    isTap = !root.isInFocusedField(point.scenePressPosition)
                    return
                }
                if (isTap) {
                    const field = root.Window.activeFocusItem as TextInput
                    root.control.executeIsWritingMode(null, false)
                    if (field)
                        field.focus = false
                }
                isTap = false
            }
            onPointChanged: {
                const dx = point.scenePosition.x - point.scenePressPosition.x
                const dy = point.scenePosition.y - point.scenePressPosition.y
                if (active && Math.hypot(dx, dy) > Qt.styleHints.startDragDistance)
                    isTap = false
            }
            onCanceled: isTap = false
        }
    }
}
