import QtQuick

// The tap handler of what is shown over other views (sheets, popups). The handlers of the
// views underneath see every press too; a tap handler that only watched the press would let
// theirs fire with it. This one takes the tap for itself, so nothing under the overlay reacts.
// Give it an item around a text, not the Text itself: a Text passes a press it has no link
// for on to the items below it, and they would take the tap over.
TapHandler {
    gesturePolicy: TapHandler.ReleaseWithinBounds
}
