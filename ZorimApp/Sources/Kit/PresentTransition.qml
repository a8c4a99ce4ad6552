import ZorimApp

// The spring under which an overlay shows and hides: `value` runs from 0 (hidden) to 1
// (shown). The overlay keeps its content while it is still visible on its way out.
Spring {
    property bool isShowing: false
    readonly property bool isPresented: isShowing || value > 0

    to: isShowing ? 1 : 0
    response: PresentConstant.transitionDuration
    dampingFraction: 0.825
}
