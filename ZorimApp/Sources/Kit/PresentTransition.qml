import ZorimApp

// The spring under which an overlay shows and hides: `value` runs from 0 (hidden) to 1
// (shown). The overlay keeps its content while it is still visible on its way out.
Spring {
    property bool isShowing: false
    readonly property bool isPresented: isShowing || value > 0
    // The value kept within 0 and 1, for the overlay's opacity; the spring may overshoot.
    readonly property real opacity: Math.max(0, Math.min(1, value))

    to: isShowing ? 1 : 0
    response: PresentConstant.transitionDuration
    dampingFraction: 0.825
}
