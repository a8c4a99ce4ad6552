import QtQuick

// Builds `sourceComponent` while `active`, as a Loader does: the built item takes this
// item's size, which is the built item's implicit size unless set. Qt 6.4's Loader refuses a
// component bound to the file that declared it (pragma ComponentBehavior: Bound); a Repeater
// builds it in that file's context.
Item {
    id: root

    property Component sourceComponent
    property bool active: true
    readonly property alias item: slotState.item

    implicitWidth: slotState.item?.implicitWidth ?? 0
    implicitHeight: slotState.item?.implicitHeight ?? 0

    QtObject {
        id: slotState
        property Item item: null
    }

    Repeater {
        model: root.active && root.sourceComponent ? 1 : 0
        delegate: root.sourceComponent
        onItemAdded: (index, item) => {
            item.width = Qt.binding(() => root.width)
            item.height = Qt.binding(() => root.height)
            slotState.item = item
        }
        onItemRemoved: (index, item) => {
            if (slotState.item === item)
                slotState.item = null
        }
    }
}
