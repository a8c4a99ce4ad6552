import QtQuick

// Takes every press and wheel turn that reaches it, so that nothing under an overlay sees
// them; a tap on it is reported through clicked().
MouseArea {
    onWheel: wheel => wheel.accepted = true
}
