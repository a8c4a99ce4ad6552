import QtQuick
import ZorimApp

// The tap handler of an action of a sheet or popup (one that closes it, replaces what it
// shows or opens something over it). The first tap acts through triggered(); until the
// overlay shows again, shows other content or is topmost again, its actions take no more
// taps, so a double click acts once. Outside an overlay every tap acts. act() is the same
// action from the keyboard.
OverlayTapHandler {
    id: handler

    signal triggered()

    function act() {
        for (let item = handler.parent; item; item = item.parent) {
            const overlay = item as PresentModifier
            if (overlay) {
                if (overlay.takeAction())
                    handler.triggered()
                return
            }
        }
        handler.triggered()
    }

    onTapped: act()
}
