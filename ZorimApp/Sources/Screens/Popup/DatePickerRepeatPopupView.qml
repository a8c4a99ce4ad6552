pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// Picks the end day of a repeat rule on a wheel of days, starting at `targetDate`; stores
// nothing. Complete hands the picked date, with the time of day it carries, to complete().
WheelPopupCard {
    id: root

    required property date targetDate

    signal cancel()
    signal complete(date date)

    QtObject {
        id: viewStrings
        readonly property string title: "popup_repeat_end_title"
    }

    startDate: root.targetDate
    components: WheelDate.Components.date
    minuteInterval: 5
    title: Localization.localized(viewStrings.title)
    onCancelTapped: root.cancel()
    onCompleteTapped: date => root.complete(date)
}
