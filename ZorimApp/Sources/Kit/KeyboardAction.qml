import QtQuick
import ZorimApp

// A control's keyboard and screen-reader side: a Tab stop that shows the focus mark, acts on
// Space and Return as a tap does, and names itself to assistive programs, as a button unless
// the caller sets another role. It covers its parent unless placed otherwise; put it inside
// the control and give it the control's action, or give it the look as its children and
// `takesTaps` where nothing else takes the control's taps.
Item {
    id: root

    // What a screen reader says of it, in the app's language.
    required property string name
    // On where no handler of the control takes its taps.
    property bool takesTaps: false
    // The ring's colour, for a control on a background of the ring's own colour.
    property alias markColor: mark.ringColor

    signal activated()

    implicitWidth: parent ? parent.width : 0
    implicitHeight: parent ? parent.height : 0
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.focusable: true
    Accessible.ignored: PresentCover.covers(root)
    Accessible.onPressAction: root.activated()
    Accessible.onToggleAction: root.activated()

    // A held key acts once.
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Space && event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        event.accepted = true
        if (!event.isAutoRepeat)
            root.activated()
    }

    TapHandler {
        enabled: root.takesTaps
        onTapped: root.activated()
    }

    FocusMark {
        id: mark
    }
}
