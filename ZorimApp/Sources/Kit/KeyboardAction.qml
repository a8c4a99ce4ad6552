import QtQuick
import ZorimApp

// A tapped control's keyboard and screen-reader side: a Tab stop over its parent that shows
// the focus mark, acts on Space and Return as a tap does, and names itself to assistive
// programs, as a button unless the caller sets another role. Put it inside the control and
// give it the control's action.
Item {
    id: root

    required property string name
    signal activated()

    anchors.fill: parent
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.focusable: true
    Accessible.onPressAction: root.activated()
    Accessible.onToggleAction: root.activated()

    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            root.activated()
    }

    FocusMark {}
}
