pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The views the home screen presents over itself or pushes when the user asks: the settings,
// the to-do's option and date screens, the repeat setting, the timeline and backup pages and
// the popups. The home screen builds this from its file when it first presents one of them,
// so that none of their types loads before its first frame.
QtObject {
    id: root

    required property HomeView home

    readonly property HomePopups popups: HomePopups {
        zorimState: root.home.zorimState
        viewModel: root.home.viewModel
        content: root.home.popupContent
    }

    readonly property Component settingView: Component {
        SettingView {
            id: setting
            objectName: "settingView"
            zorimState: root.home.zorimState
            coreData: root.home.coreData
            // A write to a property of another file's type: Qt 6.4 compiles none.
            onDismissRequested: root.home.isShowsSheet = false // qmllint disable compiler
            // The cover is topmost while it shows: its keys are its own.
            Component.onCompleted: setting.forceActiveFocus()
        }
    }

    // Both read the slot's to-do once: it empties when the slot does.
    readonly property Component todoOptionView: Component {
        TodoOptionsSettingView {
            id: todoOption
            control: root.home.zorimState.control
            calendarControl: root.home.zorimState.calendarControl
            notification: root.home.zorimState.notification
            isPresented: root.home.isShowsFullCover
            onChangeDateTapped: todo => root.home.viewModel.todoOptionChangeDate(todo)
            onAlarmDateTapped: todo => root.home.viewModel.todoOptionAlarmDate(todo)
            onDeleteTapped: todo => root.home.viewModel.todoOptionDelete(todo)
            onRepeatTapped: todo => root.home.viewModel.todoOptionRepeat(todo)
            onDdayTapped: todo => root.home.viewModel.todoOptionDday(todo)
            Component.onCompleted: todoOption.open(root.home.homeState.fullCoverTodo)
        }
    }

    readonly property Component dateSelectView: Component {
        DateSelectView {
            id: dateSelect
            notification: root.home.zorimState.notification
            userDefaults: root.home.zorimState.userDefaults
            onConfirmed: saved => root.home.viewModel.dateSelectConfirm(saved)
            Component.onCompleted: dateSelect.open(root.home.homeState.fullCoverTodo)
        }
    }

    // The calendar's selected day is read when the page is built.
    readonly property Component timelinePage: Component {
        TimelineView {
            control: root.home.zorimState.control
            date: root.home.zorimState.calendarControl.currentSelectedDate
        }
    }

    readonly property Component backupPage: Component {
        SettingDetailView {
            title: Localization.localized("backup_navigation_title")

            SettingBackupView {
                width: parent.width
                coreData: root.home.coreData
            }
        }
    }

    readonly property Component repeatSettingView: Component {
        RepeatSettingView {
            todoModel: root.home.homeState.fullCoverTodo
            control: root.home.zorimState.control
        }
    }
}
