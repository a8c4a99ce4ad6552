import QtQuick
import QtTest
import QtQuick.Controls
import ZorimApp
import "../../Common/qml" as Common

// The option sheet over a real store, driven as a user drives it: taps, a typed rename,
// the alarm switch. What it stores is read back from the disk.
Item {
    id: root
    width: 390
    height: 844

    Component {
        id: sheetComponent
        TodoOptionsSettingView {
            width: root.width
            control: sheet.control
            calendarControl: sheet.calendarControl
            notification: sheet.notification
        }
    }

    // The page under the sheet counts the taps that reach it.
    Component {
        id: pageUnderSheet
        Item {
            id: page
            property int taps: 0
            readonly property Item fullScreenView: bottomSheet.contentItem
            width: root.width
            height: root.height

            Item {
                anchors.fill: parent
                TapHandler {
                    onTapped: page.taps++
                }
            }

            BottomSheetView {
                id: bottomSheet
                anchors.fill: parent
                isShowing: true
                contentView: sheetComponent
            }
        }
    }

    // The sheet as the home screen presents it: topmost, with the keys; Escape asks to close it.
    Component {
        id: presentedSheet
        PresentModifier {
            id: presenter
            property int dismissals: 0
            width: root.width
            height: root.height
            builder: sheetComponent
            onDismissRequested: presenter.dismissals++
        }
    }

    SignalSpy {
        id: results
        signalName: "result"
    }

    Common.TabWalk {
        id: tabs
        test: testCase
        window: root
    }

    Common.OverlongPaste {
        id: overlongPaste
    }

    TestCase {
        id: testCase
        name: "TodoOptionsSettingView"
        when: windowShown

        property var view: null

        // Presented on the to-do, with the keys on its first control.
        function present(todo) {
            const presenter = createTemporaryObject(presentedSheet, root)
            presenter.isShowing = true
            tryVerify(() => presenter.contentItem !== null)
            view = presenter.contentItem
            view.open(todo)
            results.target = view.viewModel
            results.clear()
            tryVerify(() => view.mapToItem(root, 0, 0).y + view.height <= root.height + 1)
            waitForRendering(view)
            tryCompare(tabs, "focusedName", "Edit the to-do")
            return presenter
        }

        function open(todo, notification) {
            view = createTemporaryObject(sheetComponent, root, {
                notification: notification === undefined ? sheet.notification : notification
            })
            view.open(todo)
            results.target = view.viewModel
            results.clear()
            waitForRendering(view)
            return view
        }

        function init() {
            sheet.clear()
        }

        function item(name) {
            const found = findChild(view, name)
            verify(found, name)
            return found
        }

        function tap(target, x, y) {
            const point = target.mapToItem(root, x === undefined ? target.width / 2 : x,
                                           y === undefined ? target.height / 2 : y)
            mouseClick(root, point.x, point.y)
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function march(day, hour) {
            return new Date(2026, 2, day, hour === undefined ? 9 : hour, 0)
        }

        function test_todayTodoShowsTomorrowAndChangeDateOfEqualWidth() {
            open(sheet.seed("today", "Today A", 0, march(5)))
            tryCompare(item("todoName"), "text", "Today A")
            verify(item("tomorrowButton").visible)
            verify(item("changeDateButton").visible)
            verify(!item("changeTodayButton").visible)
            fuzzyCompare(item("tomorrowButton").width, item("changeDateButton").width, 1)
            verify(item("repeatRow").visible)
            verify(!item("ddayRow").visible)
            verify(!item("alarmDescription").visible)
        }

        function test_somedayTodoShowsOneButtonAndItsDday() {
            open(sheet.seed("someday", "Someday A", 0, new Date(NaN), { dday: march(8) }))
            tryCompare(item("todoName"), "text", "Someday A")
            verify(!item("tomorrowButton").visible)
            verify(!item("changeDateButton").visible)
            compare(item("changeTodayButton").width, item("buttonsView").width)
            // Its text between paddings of 17.
            const label = findChild(item("changeTodayButton"), "buttonLabel")
            compare(item("changeTodayButton").height, label.implicitHeight + 2 * 17)
            verify(item("ddayRow").visible)
            verify(!item("repeatRow").visible)
        }

        function test_renameAsTyped() {
            const todo = sheet.seed("today", "Rename me", 0, march(5))
            open(todo)
            tryCompare(item("todoName"), "text", "Rename me")
            tap(item("editButton"))
            const field = item("nameField")
            verify(field.visible)
            verify(field.activeFocus)
            compare(field.text, "Rename me")
            for (let i = 0; i < "me".length; ++i)
                keyClick(Qt.Key_Backspace)
            type("you ")
            keyClick(Qt.Key_Return)
            verify(!field.visible)
            compare(field.text, "")
            tryCompare(results, "count", 1)
            compare(results.signalArguments[0][0], TodoOptionsSettingViewModel.Result.didUpdateTodo)
            verify(sheet.stored("Rename you ") !== null)
            tryCompare(item("todoName"), "text", "Rename you ")
            compare(sheet.bus, ["execute:reloadCalendar"])
        }

        // The rename field stops at the most the store keeps: a paste is cut there, typing
        // stops there, and Return stores the text as the field shows it.
        function test_renameStopsAtTheLimit() {
            open(sheet.seed("today", "Too long", 0, march(5)))
            tryCompare(item("todoName"), "text", "Too long")
            tap(item("editButton"))
            verify(item("nameField").activeFocus)
            const expected = overlongPaste.fill(this, item("nameField"))
            keyClick(Qt.Key_Return)
            tryCompare(results, "count", 1)
            compare(results.signalArguments[0][0], TodoOptionsSettingViewModel.Result.didUpdateTodo)
            verify(sheet.stored(expected) !== null)
            verify(!sheet.stored("Too long"))
        }

        function test_emptyReturnStoresNothing_data() {
            return [{ tag: "nothing", typed: "" }, { tag: "spaces only", typed: "   " }]
        }

        function test_emptyReturnStoresNothing(data) {
            open(sheet.seed("today", "Keep", 0, march(5)))
            tryCompare(item("todoName"), "text", "Keep")
            tap(item("editButton"))
            for (let i = 0; i < "Keep".length; ++i)
                keyClick(Qt.Key_Backspace)
            type(data.typed)
            compare(item("nameField").text, data.typed)
            keyClick(Qt.Key_Return)
            verify(!item("nameField").visible)
            verify(item("nameRow").visible)
            compare(item("todoName").text, "Keep")
            // The sheet's writes run in turn: a rename sent would have come before this one.
            tap(item("tomorrowButton"))
            tryCompare(results, "count", 1)
            compare(results.signalArguments[0][0], TodoOptionsSettingViewModel.Result.didSuccessDelay)
            verify(sheet.stored("Keep") !== null)
        }

        // A popup over the sheet takes its input, and leaves the button as it looks.
        function test_tomorrowStaysBrightUnderAPopup() {
            const presenter = present(sheet.seed("today", "Today A", 0, march(5)))
            presenter.enabled = false
            verify(!item("tomorrowButton").enabled)
            compare(item("tomorrowButton").opacity, 1)
        }

        function test_tomorrowMovesTheTodoAndCloses() {
            sheet.seed("today", "T0", 0, march(20))
            const todo = sheet.seed("today", "T1", 1, march(20))
            sheet.seed("today", "T2", 2, march(20))
            open(todo)
            tap(item("tomorrowButton"))
            tryCompare(results, "count", 1)
            compare(sheet.day(march(20)), ["T0", "T2"])
            compare(sheet.day(march(21)), ["T1"])
            compare(sheet.bus, ["present:imageToast", "execute:reloadCalendar", "dismiss:todoSetting"])
        }

        function test_tomorrowIsDimmedAndInertWhileTheSeriesHasTheNextDay() {
            const origin = sheet.seed("today", "Series", 0, march(25), { repeat: [], repeatEnd: march(28, 0) })
            sheet.seed("today", "Series next", 0, march(26), { seriesOf: origin })
            open(origin)
            tryCompare(item("tomorrowButton"), "opacity", 0.3)
            tap(item("tomorrowButton"))
            wait(100) // the dimmed button writes nothing
            compare(results.count, 0)
            compare(sheet.day(march(25)), ["Series"])
            compare(item("changeDateButton").opacity, 1)
        }

        function test_switchWhileDenied_data() {
            return [
                { tag: "on shows the alert", receiveNotification: false, alert: true },
                { tag: "off shows none", receiveNotification: true, alert: false }
            ]
        }
        function test_switchWhileDenied(data) {
            const text = "Denied " + data.tag
            const todo = sheet.seed("today", text, 0, march(5), { receiveNotification: data.receiveNotification,
                                                                  alarm: march(5, 20) })
            open(todo, sheet.deniedNotification)
            const alarmSwitch = item("alarmSwitch")
            compare(alarmSwitch.checked, data.receiveNotification)
            tap(alarmSwitch)
            compare(alarmSwitch.checked, !data.receiveNotification)
            tryCompare(results, "count", 1)
            tryVerify(() => sheet.stored(text).receiveNotification === !data.receiveNotification)
            const alert = findChild(view, "permissionAlert")
            // The permission is asked after the write; its answer opens the alert.
            if (!data.alert) {
                wait(100) // no alert opens
                compare(alert.opened, false)
                return
            }
            tryCompare(alert, "opened", true)
            tap(findChild(alert, "alertConfirm"))
            tryCompare(alert, "visible", false)
            compare(sheet.openedUrls.length, 1)
            verify(sheet.openedUrls[0].startsWith("settings://notifications/"))
            compare(view.viewModel.isNotiPermissionAlert, false)
        }

        function test_switchOnShowsTheAlarmTimeAtNine() {
            const todo = sheet.seed("today", "Alarm", 0, march(5, 14))
            open(todo)
            verify(!item("alarmDescription").visible)
            tap(item("alarmSwitch"))
            verify(item("alarmDescription").visible)
            tryCompare(results, "count", 1)
            tryVerify(() => item("alarmDate").visible)
            compare(sheet.alarmOf("Alarm"), march(5, 9))
            // The row's padding takes the tap too.
            const tapped = signalSpy.createObject(root, { target: view, signalName: "alarmDateTapped" })
            tap(item("alarmDescription"), 3, 3)
            compare(tapped.count, 1)
            compare(tapped.signalArguments[0][0].todo, "Alarm")
        }

        // The whole row takes the tap: its content, the stretch between and its edges.
        function test_theWholeRowTakesTheTap() {
            open(sheet.seed("today", "Rows", 0, march(5)))
            const tapped = signalSpy.createObject(root, { target: view, signalName: "repeatTapped" })
            const row = item("repeatRow")
            tap(findChild(row, "leading"))
            compare(tapped.count, 1)
            tap(row, row.width / 2)
            compare(tapped.count, 2)
            tap(findChild(row, "trailing"))
            compare(tapped.count, 3)
            tap(row, row.width - 1, row.height - 1)
            compare(tapped.count, 4)
        }

        function test_buttonsAnnounceTheirScreens() {
            open(sheet.seed("today", "Announce", 0, march(5)))
            const changeDate = signalSpy.createObject(root, { target: view, signalName: "changeDateTapped" })
            const deleted = signalSpy.createObject(root, { target: view, signalName: "deleteTapped" })
            tap(item("changeDateButton"))
            tap(item("deleteButton"))
            compare(changeDate.count, 1)
            compare(deleted.count, 1)
            compare(deleted.signalArguments[0][0].todo, "Announce")
        }

        function test_somedayTodoMovesToTheSelectedDay() {
            sheet.calendarControl.changeSelectedDate(march(12, 0))
            tryCompare(sheet.calendarControl, "currentSelectedDate", march(12, 0))
            open(sheet.seed("someday", "To today", 0, new Date(NaN)))
            tap(item("changeTodayButton"))
            tryCompare(results, "count", 1)
            compare(sheet.day(march(12)), ["To today"])
            compare(sheet.bus, ["execute:reloadCalendar", "dismiss:todoSetting"])
        }

        function test_tapsOnTheSheetDoNotReachThePageBelow() {
            const page = createTemporaryObject(pageUnderSheet, root)
            tryVerify(() => page.fullScreenView !== null)
            view = page.fullScreenView
            view.open(sheet.seed("today", "Below", 0, march(15)))
            tryVerify(() => view.mapToItem(root, 0, 0).y < root.height - view.height / 2)
            tryVerify(() => view.mapToItem(root, 0, 0).y + view.height <= root.height + 1)
            tap(item("editButton"))
            verify(item("nameField").activeFocus)
            keyClick(Qt.Key_Return)
            tap(findChild(item("repeatRow"), "leading"))
            tap(item("changeDateButton"))
            tap(item("deleteButton"))
            wait(50) // no tap reaches the page
            compare(page.taps, 0)
            verify(item("nameField").activeFocus || !item("nameField").visible)
        }

        function test_tabReachesEveryControlInReadingOrder_data() {
            const today = ["Tomorrow", "Change date", "Repeat", "Alarm", "Delete", "Edit the to-do"]
            return [
                { tag: "today", type: "today", options: {}, stops: today },
                { tag: "alarm on", type: "today", options: { receiveNotification: true, alarm: new Date(2026, 2, 5, 20, 0) },
                  stops: ["Tomorrow", "Change date", "Repeat", "Alarm", "Alarm time", "Delete", "Edit the to-do"] },
                { tag: "someday", type: "someday", options: {}, stops: ["Do it today", "D-day", "Alarm", "Delete", "Edit the to-do"] }
            ]
        }
        function test_tabReachesEveryControlInReadingOrder(data) {
            present(sheet.seed(data.type, "Stops " + data.tag, 0, data.type === "today" ? march(5) : new Date(NaN), data.options))
            compare(tabs.walk(Qt.Key_Tab, data.stops.length), data.stops)
            const back = data.stops.slice(0, -1).reverse().concat(["Edit the to-do"])
            compare(tabs.walk(Qt.Key_Backtab, data.stops.length), back)
        }

        function test_keysSwitchTheAlarmOnAndAskForItsTime_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }]
        }
        function test_keysSwitchTheAlarmOnAndAskForItsTime(data) {
            const todo = sheet.seed("today", "Alarm by " + data.tag, 0, march(5, 14))
            present(todo)
            tabs.reach("Alarm")
            keyClick(data.key)
            verify(item("alarmSwitch").checked)
            tryCompare(results, "count", 1)
            tryVerify(() => sheet.alarmOf("Alarm by " + data.tag).getTime() === march(5, 9).getTime())
            const asked = signalSpy.createObject(root, { target: view, signalName: "alarmDateTapped" })
            tabs.reach("Alarm time")
            keyClick(data.key)
            compare(asked.count, 1)
            compare(asked.signalArguments[0][0].todo, "Alarm by " + data.tag)
        }

        function test_keysAskForTheRepeat_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }]
        }
        function test_keysAskForTheRepeat(data) {
            present(sheet.seed("today", "Repeat by " + data.tag, 0, march(5)))
            const repeat = signalSpy.createObject(root, { target: view, signalName: "repeatTapped" })
            tabs.reach("Repeat")
            keyClick(data.key)
            compare(repeat.count, 1)
            compare(repeat.signalArguments[0][0].todo, "Repeat by " + data.tag)
        }

        function test_keysMoveToTomorrow_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }]
        }
        function test_keysMoveToTomorrow(data) {
            const presenter = present(sheet.seed("today", "Tomorrow by " + data.tag, 0, march(16)))
            tabs.reach("Tomorrow")
            keyClick(data.key)
            tryCompare(results, "count", 1)
            compare(results.signalArguments[0][0], TodoOptionsSettingViewModel.Result.didSuccessDelay)
            verify(sheet.day(march(17)).indexOf("Tomorrow by " + data.tag) >= 0)
            verify(sheet.day(march(16)).indexOf("Tomorrow by " + data.tag) < 0)
            compare(presenter.dismissals, 0)
        }

        // Escape while the name is written ends writing as a tap on the sheet's blank area
        // does: a text is kept, an empty one refused; the sheet stays until the next Escape.
        function test_escapeEndsWritingAsABlankTapDoes_data() {
            return [
                { tag: "escape", typed: "Renamed", byKey: true, kept: "Renamed" },
                { tag: "blank tap", typed: "Renamed", byKey: false, kept: "Renamed" },
                { tag: "escape on nothing", typed: "", byKey: true, kept: "Named" },
                { tag: "blank tap on nothing", typed: "", byKey: false, kept: "Named" }
            ]
        }
        function test_escapeEndsWritingAsABlankTapDoes(data) {
            const presenter = present(sheet.seed("today", "Named", 0, march(5)))
            keyClick(Qt.Key_Return)
            const field = item("nameField")
            verify(field.activeFocus)
            compare(field.text, "Named")
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            type(data.typed)
            if (data.byKey)
                keyClick(Qt.Key_Escape)
            else
                tap(item("title"))
            verify(!field.visible)
            verify(!field.activeFocus)
            tryCompare(item("todoName"), "text", data.kept)
            verify(sheet.stored(data.kept) !== null)
            compare(presenter.dismissals, 0)
            if (data.byKey)
                compare(tabs.focusedName, "Edit the to-do")
            keyClick(Qt.Key_Escape)
            compare(presenter.dismissals, 1)
        }

        function test_closingSchedulesTheAlarmFromTheStore() {
            const todo = sheet.seed("today", "Closing", 0, march(7))
            open(todo)
            tap(item("alarmSwitch"))
            tryCompare(results, "count", 1)
            view.isPresented = false
            tryCompare(sheet, "bus", ["execute:reloadCalendar"])
            tryVerify(() => sheet.pendingAlarm(todo).getTime() === march(7, 9).getTime())
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
