import QtQuick

// The keyboard's focus mark: a ring drawn around its parent while the parent has the focus.
// Put it inside the control; `shown` can narrow it (a control's `visualFocus`, say). Where an
// item that clips, or the window's edge, would cut a ring around the parent, it is drawn just
// inside the parent instead.
Rectangle {
    id: mark

    property bool shown: parent ? parent.activeFocus : false
    // How far the ring reaches out of its parent.
    readonly property real outset: 3
    property bool inside: false
    property color ringColor: "#3D7BFF"

    // Whether the ring around the parent lies whole inside each item that clips it and the
    // window.
    function fitsOutside(): bool {
        const owner = mark.parent
        for (let item = owner; item !== null; item = item.parent) {
            if (!item.clip && item.parent !== null)
                continue
            const start = owner.mapToItem(item, -outset, -outset)
            const end = owner.mapToItem(item, owner.width + outset, owner.height + outset)
            if (start.x < 0 || start.y < 0 || end.x > item.width || end.y > item.height)
                return false
        }
        return true
    }

    function fit() {
        if (mark.shown && mark.parent)
            mark.inside = !fitsOutside()
    }

    anchors.fill: parent
    anchors.margins: inside ? 0 : -outset
    radius: 6
    z: 1000
    color: "transparent"
    border.width: 2
    border.color: ringColor
    visible: shown
    // A control out of a list's sight gets the ring inside it, whole once the list shows it.
    onShownChanged: mark.fit()
}
