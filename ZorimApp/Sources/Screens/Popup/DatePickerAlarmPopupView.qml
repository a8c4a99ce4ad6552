pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Picks a to-do's alarm date and time on a wheel of days, hours and minutes (steps of 5) and
// stores it, to the minute. Each finished store signals complete(); the host closes the
// popup. The wheel starts at the to-do's alarm, else now.
WheelPopupCard {
    id: root

    required property todoModel todoModel
    required property ZorimControl control

    signal cancel()
    signal complete()

    QtObject {
        id: viewStrings
        readonly property string title: "popup_date_picker_title"
    }

    startDate: viewModel.startDate
    components: WheelDate.Components.dateAndTime
    minuteInterval: 5
    title: Localization.localized(viewStrings.title)
    onCancelTapped: root.cancel()
    onCompleteTapped: date => viewModel.update(date)

    DatePickerAlarmPopupViewModel {
        id: viewModel
        todoModel: root.todoModel
        control: root.control
        onDidSuccess: root.complete()
    }
}
