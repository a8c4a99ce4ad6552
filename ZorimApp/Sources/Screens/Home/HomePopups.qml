pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The popups of the home screen's popup slot, each built from `content`, the case and
// payload the slot carried when it was asked for, and answering through the home view model.
QtObject {
    id: root

    required property ZorimState zorimState
    required property HomeViewModel viewModel
    // A script object: Qt 6.4 compiles no read of its fields.
    required property var content

    readonly property Component deletePopup: Component {
        DeletePopupView {
            id: popup
            todoModel: root.content.todo // qmllint disable compiler
            control: root.zorimState.control
            notification: root.zorimState.notification
            onCancel: root.viewModel.deletePopupCancel(popup.todoModel)
            onDeleted: root.viewModel.deletePopupDelete(popup.todoModel)
        }
    }

    readonly property Component datePickerAlarmPopup: Component {
        DatePickerAlarmPopupView {
            id: popup
            todoModel: root.content.todo // qmllint disable compiler
            control: root.zorimState.control
            onCancel: root.viewModel.alarmPopupCancel(popup.todoModel)
            onComplete: root.viewModel.alarmPopupComplete(popup.todoModel)
        }
    }

    readonly property Component datePickerRepeatPopup: Component {
        DatePickerRepeatPopupView {
            id: popup
            todoModel: root.content.todo // qmllint disable compiler
            targetDate: root.content.date // qmllint disable compiler
            onCancel: root.viewModel.repeatEndDatePopupCancel(popup.todoModel, popup.targetDate)
            onComplete: date => root.viewModel.repeatEndDatePopupComplete(popup.todoModel, popup.targetDate, date)
        }
    }

    readonly property Component ddayPopup: Component {
        DdayPopupView {
            id: popup
            todoModel: root.content.todo // qmllint disable compiler
            control: root.zorimState.control
            onCancel: root.viewModel.ddayPopupCancel(popup.todoModel)
            onConfirm: root.viewModel.ddayPopupDone(popup.todoModel)
            onDeleted: root.viewModel.ddayPopupDone(popup.todoModel)
        }
    }

    readonly property Component todoOptionPopup: Component {
        TodoOptionPopupView {
            id: popup
            viewModel: root.content.viewModel // qmllint disable compiler
            onCancel: root.viewModel.todoOptionPopupCancel(popup.viewModel)
            onConfirm: root.viewModel.todoOptionPopupConfirm(popup.viewModel)
        }
    }

    readonly property Component repeatDeletePopup: Component {
        RepeatDeletePopupView {
            id: popup
            todoModel: root.content.todo // qmllint disable compiler
            control: root.zorimState.control
            notification: root.zorimState.notification
            onCancel: root.viewModel.repeatDeletePopupCancel(popup.todoModel)
            onConfirm: root.viewModel.repeatDeletePopupConfirm(popup.todoModel)
        }
    }

    readonly property Component repeatModifyPopup: Component {
        RepeatModifyPopupView {
            id: popup
            onCancel: root.viewModel.repeatModifyPopupCancel()
            onConfirm: root.viewModel.repeatModifyPopupConfirm()
        }
    }

    readonly property Component appReviewPopup: Component {
        AppReviewPopupView {
            onCancel: root.viewModel.appReviewCancel()
            onConfirm: root.viewModel.appReviewConfirm()
        }
    }

    readonly property Component appBadReviewPopup: Component {
        AppBadReviewPopup {
            onConfirm: root.viewModel.appBadReviewConfirm()
        }
    }
}
