import QtQuick

// Turns pages with the wheel: one page a notch (120 eighths of a degree, which a touchpad's
// small steps add up to); up or left turns back. It takes the wheel from whatever scrolls
// around it.
WheelHandler {
    id: root

    // The pages to turn: negative back, positive on.
    signal pagesTurned(int pages)

    // What turned since the last whole notch.
    property real pendingDelta: 0

    target: null
    acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
    onWheel: (event) => {
        root.pendingDelta += event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
        const notches = Math.trunc(root.pendingDelta / 120)
        event.accepted = true
        if (notches === 0)
            return
        root.pendingDelta -= notches * 120
        root.pagesTurned(-notches)
    }
}
