import QtQuick
import QtTest
import ZorimApp

Item {
    id: window
    width: 390
    height: 844

    Component {
        id: pickerComponent
        WheelDatePicker {
            width: 336
        }
    }

    TestCase {
        id: test
        name: "WheelDatePicker"
        when: windowShown

        property WheelDriver driver: WheelDriver { test: test }

        function make(start, components, interval) {
            DatePickerAppearance.minuteInterval = interval
            return createTemporaryObject(pickerComponent, window,
                                         {"startDate": start, "components": components, "y": 100})
        }

        function column(picker, name) {
            return findChild(picker, name)
        }

        function cleanup() {
            DatePickerAppearance.minuteInterval = 1
        }

        function test_untouchedPassesTheStartUnchanged() {
            const start = new Date(2024, 4, 7, 10, 37, 45, 250)
            const picker = make(start, WheelDate.Components.dateAndTime, 5)
            wait(100) // the wheels settle without changing the date
            compare(picker.date.getTime(), start.getTime())
        }

        function test_minutesStepByTheInterval_data() {
            return [
                {"tag": "by 5", "interval": 5, "start": 37, "rows": 2, "minute": 45},
                {"tag": "by 1", "interval": 1, "start": 37, "rows": 2, "minute": 39},
                {"tag": "by 5, going round", "interval": 5, "start": 52, "rows": 3, "minute": 5},
                {"tag": "by 5, back round", "interval": 5, "start": 3, "rows": -2, "minute": 50}
            ]
        }
        function test_minutesStepByTheInterval(data) {
            const picker = make(new Date(2024, 4, 7, 10, data.start, 45), WheelDate.Components.dateAndTime, data.interval)
            compare(column(picker, "minuteColumn").count, 60 / data.interval)
            driver.turn(column(picker, "minuteColumn"), data.rows)
            compare(picker.date.getMinutes(), data.minute)
            compare(picker.date.getSeconds(), 0)
            // A minute column going round moves neither the hour nor the day.
            compare(picker.date.getHours(), 10)
            compare(picker.date.getDate(), 7)
        }

        function test_hoursWrap() {
            const picker = make(new Date(2024, 4, 7, 23, 10), WheelDate.Components.dateAndTime, 5)
            driver.turn(column(picker, "hourColumn"), 2)
            compare(picker.date.getHours(), 1)
            compare(picker.date.getDate(), 7)
        }

        // The day column lands one row on from where it was made, not anywhere else.
        function test_oneRowOfDays_data() {
            return [{"tag": "later", "rows": 1, "day": 8}, {"tag": "earlier", "rows": -1, "day": 6},
                    {"tag": "three", "rows": 3, "day": 10}]
        }
        function test_oneRowOfDays(data) {
            const picker = make(new Date(2024, 4, 7, 10, 37), WheelDate.Components.date, 5)
            driver.turn(column(picker, "dayColumn"), data.rows)
            compare(picker.date.getDate(), data.day)
            compare(picker.date.getMonth(), 4)
            // A wheel of days keeps the time of day.
            compare(picker.date.getHours(), 10)
            compare(picker.date.getMinutes(), 37)
        }

        // One quick swipe carries the day column on many days at once, keeping the time of day;
        // a turn after it moves one day more. Days a year and more away: WheelDateTests.
        function test_aSwipeCarriesTheDaysOn() {
            const start = new Date(2024, 4, 7, 9, 0)
            const picker = make(start, WheelDate.Components.date, 1)
            const days = column(picker, "dayColumn")
            driver.swipe(days)
            verify(WheelDate.dayOffset(start, picker.date) >= 20, picker.date)
            compare(picker.date.getHours(), 9)
            const before = picker.date.getTime()
            driver.turn(days, 1)
            const after = new Date(before)
            after.setDate(after.getDate() + 1)
            compare(picker.date.getTime(), after.getTime())
        }

        function test_hourAndMinuteKeepTheDay() {
            const picker = make(new Date(2024, 4, 7, 8, 30), WheelDate.Components.hourAndMinute, 5)
            verify(!column(picker, "dayColumn").visible)
            driver.turn(column(picker, "hourColumn"), -1)
            compare(picker.date.getHours(), 7)
            compare(picker.date.getMinutes(), 30)
            compare(picker.date.getDate(), 7)
        }
    }
}
