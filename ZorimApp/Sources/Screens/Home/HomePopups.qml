pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The popups of the home screen's popup slot, each built from the payload the slot carried
// when it was asked for, and answering through the home view model.
HomePopupComponents {
    id: root

    required property ZorimState zorimState
    required property HomeViewModel viewModel
    // The payload: the to-do, the day of a repeat's end and the pending list move, each of
    // the cases that carry it.
    required property todoModel todo
    required property date targetDate
    required property TodoOptionPopupViewModel optionViewModel

    deletePopup: Component {
        DeletePopupView {
            id: popup
            todoModel: root.todo
            control: root.zorimState.control
            notification: root.zorimState.notification
            onCancel: root.viewModel.deletePopupCancel(popup.todoModel)
            onDeleted: root.viewModel.deletePopupDelete(popup.todoModel)
        }
    }

    datePickerAlarmPopup: Component {
        DatePickerAlarmPopupView {
            id: popup
            todoModel: root.todo
            control: root.zorimState.control
            onCancel: root.viewModel.alarmPopupCancel(popup.todoModel)
            onComplete: root.viewModel.alarmPopupComplete(popup.todoModel)
        }
    }

    datePickerRepeatPopup: Component {
        DatePickerRepeatPopupView {
            id: popup
            todoModel: root.todo
            targetDate: root.targetDate
            onCancel: root.viewModel.repeatEndDatePopupCancel(popup.todoModel, popup.targetDate)
            onComplete: date => root.viewModel.repeatEndDatePopupComplete(popup.todoModel, popup.targetDate, date)
        }
    }

    ddayPopup: Component {
        DdayPopupView {
            id: popup
            todoModel: root.todo
            control: root.zorimState.control
            onCancel: root.viewModel.ddayPopupCancel(popup.todoModel)
            onConfirm: root.viewModel.ddayPopupDone(popup.todoModel)
            onDeleted: root.viewModel.ddayPopupDone(popup.todoModel)
        }
    }

    todoOptionPopup: Component {
        TodoOptionPopupView {
            id: popup
            viewModel: root.optionViewModel
            onCancel: root.viewModel.todoOptionPopupCancel(popup.viewModel)
            onConfirm: root.viewModel.todoOptionPopupConfirm(popup.viewModel)
        }
    }

    repeatDeletePopup: Component {
        RepeatDeletePopupView {
            id: popup
            todoModel: root.todo
            control: root.zorimState.control
            notification: root.zorimState.notification
            onCancel: root.viewModel.repeatDeletePopupCancel(popup.todoModel)
            onConfirm: root.viewModel.repeatDeletePopupConfirm(popup.todoModel)
        }
    }

    repeatModifyPopup: Component {
        RepeatModifyPopupView {
            id: popup
            onCancel: root.viewModel.repeatModifyPopupCancel()
            onConfirm: root.viewModel.repeatModifyPopupConfirm()
        }
    }

    appReviewPopup: Component {
        AppReviewPopupView {
            onCancel: root.viewModel.appReviewCancel()
            onConfirm: root.viewModel.appReviewConfirm()
        }
    }

    appBadReviewPopup: Component {
        AppBadReviewPopup {
            onConfirm: root.viewModel.appBadReviewConfirm()
        }
    }
}
