pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Picks the end day of `todoModel`'s repeat rule on a wheel of days, starting at
// `targetDate`; stores nothing. Any day can be picked, also one before the to-do's own or in
// the past. Complete hands the picked date, with the time of day it carries, to complete().
WheelPopupCard {
    id: root

    required property todoModel todoModel
    required property date targetDate

    signal cancel()
    signal complete(date date)

    QtObject {
        id: viewStrings
        readonly property string title: "popup_repeat_end_title"
    }

    startDate: viewModel.targetDate
    components: WheelDate.Components.date
    minuteInterval: 5
    title: Localization.localized(viewStrings.title)
    onCancelTapped: root.cancel()
    onCompleteTapped: date => root.complete(date)

    DatePickerRepeatPopupViewModel {
        id: viewModel
        todoModel: root.todoModel
        targetDate: root.targetDate
    }
}
