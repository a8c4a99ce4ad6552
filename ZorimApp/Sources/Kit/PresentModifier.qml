pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Lays a bottom sheet or a centred popup over the item it fills. The kind of container is
// fixed by `presentType`; `isShowing` stays the caller's and dismissRequested() asks the caller
// to set it false. A modifier declared later lies above those declared before it.
Item {
    id: root

    enum PresentType {
        BottomSheet,
        Popup
    }

    property int presentType: PresentModifier.PresentType.BottomSheet
    // Only for a popup: whether a tap on its dimming layer closes it.
    property bool needsDismissOnBackgroundTap: false
    property bool isShowing: false
    property Component builder
    signal dismissRequested()

    readonly property Item contentItem: (container.item as BottomSheetView)?.contentItem
                                        ?? (container.item as PopupView)?.contentItem ?? null

    ContentSlot {
        id: container
        anchors.fill: parent
        sourceComponent: root.presentType === PresentModifier.PresentType.Popup ? popup : bottomSheet
    }

    Component {
        id: bottomSheet
        BottomSheetView {
            isShowing: root.isShowing
            contentView: root.builder
            onDismissRequested: root.dismissRequested()
        }
    }

    Component {
        id: popup
        PopupView {
            needsDismissOnBackgroundTap: root.needsDismissOnBackgroundTap
            isShowing: root.isShowing
            contentView: root.builder
            onDismissRequested: root.dismissRequested()
        }
    }
}
