import QtQuick

// The keyboard's focus mark: a ring drawn around its parent while the parent has the focus.
// Put it inside the control; `shown` can narrow it (a control's `visualFocus`, say).
Rectangle {
    property bool shown: parent ? parent.activeFocus : false

    anchors.fill: parent
    anchors.margins: -3
    radius: 6
    z: 1000
    color: "transparent"
    border.width: 2
    border.color: "#3D7BFF"
    visible: shown
}
