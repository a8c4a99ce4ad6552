pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Lays a bottom sheet or a centred popup over the item it fills. The kind of container is
// fixed by `presentType`; `isShowing` stays the caller's and dismissRequested() asks the caller
// to set it false. A modifier declared later lies above those declared before it. While it
// shows, keys reach what it presents and never a text field under it; once it closes they go
// back to where they were, if that is still on screen. Escape asks to close it as a tap
// outside does; Tab and Shift+Tab move along its controls, and any other key the content does
// not take goes nowhere. Of the taps on its
// actions only the first acts (see OverlayActionTapHandler). A screen reader finds what it
// presents in a dialog named as the content names itself (its `Accessible.name`).
FocusScope {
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

    QtObject {
        id: keys
        property Item focusBeforeShowing: null
    }

    QtObject {
        id: latch
        // The content whose action was taken; null while its actions take taps.
        property Item actedContent: null
    }

    // True for the first action on what is shown now, false for every later one.
    function takeAction(): bool {
        if (latch.actedContent !== null && latch.actedContent === root.contentItem)
            return false
        latch.actedContent = root.contentItem
        return true
    }

    // Topmost again, after what was shown over it closed: its actions take taps again.
    onActiveFocusChanged: {
        if (root.activeFocus)
            latch.actedContent = null
    }

    onIsShowingChanged: {
        if (root.isShowing) {
            latch.actedContent = null
            if (!root.activeFocus) {
                keys.focusBeforeShowing = root.Window.activeFocusItem
                root.forceActiveFocus()
            }
        } else if (root.activeFocus) {
            const previous = keys.focusBeforeShowing
            keys.focusBeforeShowing = null
            if (previous?.visible)
                previous.forceActiveFocus()
            else
                root.focus = false
        }
    }

    // The dialog spans the whole item, from the window's corner: the desktop's bridge measures a
    // control from the corner of the dialog around it and keeps the control's far edges where
    // they are, so a dialog starting lower would stretch each control in it up by as much.
    Accessible.role: Accessible.Dialog
    Accessible.name: root.contentItem?.Accessible.name ?? ""
    Accessible.ignored: root.contentItem === null

    Keys.forwardTo: root.isShowing && root.contentItem ? [root.contentItem] : []
    Keys.onEscapePressed: {
        if (root.presentType === PresentModifier.PresentType.BottomSheet || root.needsDismissOnBackgroundTap)
            root.dismissRequested()
    }
    Keys.onPressed: event => event.accepted = event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab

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
