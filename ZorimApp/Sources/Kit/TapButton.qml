import QtQuick
import ZorimApp

// A drawn area that acts like a button: a tap, Space or Return, or an assistive program's
// press, all emit activated(). It is a Tab stop that shows the focus mark and is announced
// as a button with `name`. Its look is its children.
Item {
    id: root

    // What a screen reader says of it, in the app's language.
    property string name
    // Off where a handler of the content takes the taps itself.
    property bool takesTaps: true

    signal activated()

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.focusable: true
    Accessible.onPressAction: root.activated()

    Keys.onSpacePressed: root.activated()
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()

    TapHandler {
        enabled: root.takesTaps
        onTapped: root.activated()
    }

    FocusMark {}
}
