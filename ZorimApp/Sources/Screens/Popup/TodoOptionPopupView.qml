pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Asks before a to-do moves into the other list and loses its repeat rule (with the rest of
// its series) or its D-day. Confirm starts the pending move and signals confirm() at once,
// without waiting for the store.
ConfirmationCard {
    id: root

    required property TodoOptionPopupViewModel viewModel

    signal cancel()
    signal confirm()

    QtObject {
        id: viewStrings
        readonly property string dDayDeleteTitle: "popup_dday_off_title"
        readonly property string repeatDeleteTitle: "popup_repeat_off_title"
        readonly property string dDaydescription: "popup_dday_off_body"
        readonly property string repeatDescription: "popup_repeat_off_body"
        readonly property string dDayCancel: "popup_dday_off_cancel"
        readonly property string repeatCancel: "popup_repeat_off_cancel"
        readonly property string dDayConfirm: "popup_dday_off_confirm"
        readonly property string repeatConfirm: "popup_repeat_off_confirm"
    }

    QtObject {
        id: viewState
        // A to-do with neither a repeat rule nor a D-day shows empty texts. The slot lets go
        // of the pending move while the popup leaves.
        readonly property int kind: root.viewModel ? root.viewModel.kind : TodoOptionPopupViewModel.Kind.none

        function text(repeatKey: string, ddayKey: string): string {
            if (kind === TodoOptionPopupViewModel.Kind.repeat)
                return Localization.localized(repeatKey)
            if (kind === TodoOptionPopupViewModel.Kind.dday)
                return Localization.localized(ddayKey)
            return ""
        }
    }

    title: viewState.text(viewStrings.repeatDeleteTitle, viewStrings.dDayDeleteTitle)
    description: viewState.text(viewStrings.repeatDescription, viewStrings.dDaydescription)
    cancelText: viewState.text(viewStrings.repeatCancel, viewStrings.dDayCancel)
    confirmText: viewState.text(viewStrings.repeatConfirm, viewStrings.dDayConfirm)
    confirmColor: Colors.vembaRed
    isDestructive: true
    onCancelTapped: root.cancel()
    onConfirmTapped: {
        if (root.viewModel)
            root.viewModel.update()
        root.confirm()
    }
}
