import QtQuick
import ZorimApp

// The event bus as the writing-mode tap areas (CompletionTouchModifier) use it: every
// writing-mode event of `control` again as isWritingMode, and their end-of-writing
// announcement passed on to `control`.
QtObject {
    id: bus

    property ZorimControl control

    signal isWritingMode(var todo, bool isWirte)

    function executeIsWritingMode(todo, isWirte) {
        control.executeWritingMode(isWirte)
    }

    readonly property Connections forwarding: Connections {
        target: bus.control
        function onWritingMode(isWirte) {
            bus.isWritingMode(null, isWirte)
        }
    }
}
