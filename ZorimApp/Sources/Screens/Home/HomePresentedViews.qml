pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The views the home screen presents over itself or pushes when the user asks: the settings,
// the to-do's option and date screens, the repeat setting, the timeline and backup pages and
// the popups. The home screen builds this from its file when it first presents one of them,
// so that none of their types loads before its first frame.
HomePresentationComponents {
    id: root

    required property ZorimState zorimState
    required property ZorimCoreData coreData
    required property HomeViewModel viewModel
    // The screen's router: the to-do of the bottom sheet's slot.
    required property HomeViewState homeState
    required property HomePresentedState presentedState

    popups: HomePopups {
        zorimState: root.zorimState
        viewModel: root.viewModel
        todo: root.presentedState.popupTodo
        targetDate: root.presentedState.popupDate
        optionViewModel: root.presentedState.popupViewModel
    }

    settingView: Component {
        SettingView {
            id: setting
            objectName: "settingView"
            zorimState: root.zorimState
            coreData: root.coreData
            onDismissRequested: root.settingDismissRequested()
            // The full-screen page is topmost while it shows: its keys are its own.
            Component.onCompleted: setting.forceActiveFocus()
        }
    }

    // Both read the slot's to-do once: it empties when the slot does.
    todoOptionView: Component {
        TodoOptionsSettingView {
            id: todoOption
            control: root.zorimState.control
            calendarControl: root.zorimState.calendarControl
            notification: root.zorimState.notification
            isPresented: root.presentedState.isShowsBottomSheet
            onChangeDateTapped: todo => root.viewModel.todoOptionChangeDate(todo)
            onAlarmDateTapped: todo => root.viewModel.todoOptionAlarmDate(todo)
            onDeleteTapped: todo => root.viewModel.todoOptionDelete(todo)
            onRepeatTapped: todo => root.viewModel.todoOptionRepeat(todo)
            onDdayTapped: todo => root.viewModel.todoOptionDday(todo)
            Component.onCompleted: todoOption.open(root.homeState.bottomSheetTodo)
        }
    }

    dateSelectView: Component {
        DateSelectView {
            id: dateSelect
            notification: root.zorimState.notification
            userDefaults: root.zorimState.userDefaults
            onConfirmed: saved => root.viewModel.dateSelectConfirm(saved)
            Component.onCompleted: dateSelect.open(root.homeState.bottomSheetTodo)
        }
    }

    // The calendar's selected day is read when the page is built.
    timelinePage: Component {
        TimelineView {
            control: root.zorimState.control
            date: root.zorimState.calendarControl.currentSelectedDate
        }
    }

    backupPage: Component {
        SettingDetailView {
            title: Localization.localized("backup_navigation_title")

            SettingBackupView {
                width: parent.width
                coreData: root.coreData
            }
        }
    }

    repeatSettingView: Component {
        RepeatSettingView {
            todoModel: root.homeState.bottomSheetTodo
            control: root.zorimState.control
        }
    }
}
