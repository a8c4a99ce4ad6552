import QtQuick

// Marks an area whose tap ends writing mode. While writing mode is on, a tap anywhere on the
// area announces isWritingMode(no to-do, isWirte false); the tap is seen alongside the taps of
// the content, so a button inside both acts and ends writing. Off writing mode the content
// alone receives taps. Each area starts idle and keeps the flag of the last writing-mode
// event that reached it. The content is the area's children.
//
// What this needs of `control`, the event bus:
//   signal isWritingMode(var todo, bool isWirte)
//       every writing-mode event, whoever announced it (todo: the row being edited or null)
//   function executeIsWritingMode(var todo, bool isWirte)
//       announces one: the bus then emits isWritingMode to every listener
Item {
    id: root

    property QtObject control
    readonly property alias isWriting: state.isWriting

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    QtObject {
        id: state
        property bool isWriting: false
    }

    Connections {
        target: root.control
        function onIsWritingMode(todo, isWirte) {
            state.isWriting = isWirte
        }
    }

    // Lies above the content and only watches, so the content's own taps still happen.
    Item {
        anchors.fill: parent
        z: 1

        TapHandler {
            enabled: state.isWriting
            gesturePolicy: TapHandler.DragThreshold
            onTapped: root.control.executeIsWritingMode(null, false)
        }
    }
}
