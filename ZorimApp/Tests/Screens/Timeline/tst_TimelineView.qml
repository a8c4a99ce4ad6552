import QtQuick
import QtQuick.Controls
import QtTest
import ZorimApp
import "../../Common/qml" as Common

// The timeline page pushed on the home's kind of stack over a real store, driven by taps,
// drags and keys.
Item {
    id: root
    width: 390
    height: 844

    SwipeBackStackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }

    Common.OverlongPaste {
        id: overlongPaste
    }

    // The frames the window has drawn, and when it drew the last one.
    Connections {
        id: frames
        property int count: 0
        property real last: 0
        target: root.Window.window
        function onFrameSwapped() {
            ++frames.count
            frames.last = Date.now()
        }
    }

    Component {
        id: timelinePage
        TimelineView {
            control: page.control
        }
    }

    TestCase {
        name: "TimelineView"
        when: windowShown

        property var timeline: null

        function day(month, date, year, hour) {
            return new Date(year, month - 1, date, hour === undefined ? 9 : hour, 0, 0)
        }

        function open(shown) {
            timeline = stack.push(timelinePage, {"date": shown}, StackView.Immediate)
            tryVerify(() => timeline.viewModel.isLoaded)
            if (timeline.viewModel.list.count > 0)
                tryVerify(() => !listView().isFirstLoading)
            wait(50)
        }

        function cleanup() {
            if (stack.depth > 1)
                stack.pop(null, StackView.Immediate)
            timeline = null
            page.clear()
        }

        function listView() {
            return findChild(timeline, "timelineListView")
        }

        function list() {
            return findChild(timeline, "timelineList")
        }

        function monthTitle() {
            return findChild(timeline, "monthTitle").text
        }

        function countText() {
            return findChild(timeline, "count").text
        }

        function capsule() {
            return findChild(timeline, "goToTodayCapsule")
        }

        function center(item) {
            return item.mapToItem(root, item.width / 2, item.height / 2)
        }

        function tap(item) {
            const point = center(item)
            mouseClick(root, point.x, point.y)
        }

        // The shown item of a row, scrolled into view by the list itself.
        function rowItem(row) {
            return list().itemAtIndex(row)
        }

        function rowOf(text) {
            const model = timeline.viewModel.list
            for (let row = 0; row < model.rowCount(); ++row) {
                const item = list().itemAtIndex(row)
                if (item && item.todoItem && item.todoItem.todo === text)
                    return row
            }
            return -1
        }

        // Thirty past days of two to-dos in November, then the upcoming 20 December, 30
        // December, eleven days of January (the first done) and ten of February.
        function seedMonths() {
            timelineStore.reset(day(12, 20, 2024, 10))
            for (let n = 0; n < 30; ++n) {
                const date = day(11, 1, 2024)
                date.setDate(date.getDate() + n)
                timelineStore.seed("past " + n + " a", date, n % 2 === 0)
                timelineStore.seed("past " + n + " b", date)
            }
            timelineStore.seed("Dec 20", day(12, 20, 2024, 8))
            timelineStore.seed("Dec 30", day(12, 30, 2024))
            for (let n = 2; n <= 12; ++n)
                timelineStore.seed("Jan " + n, day(1, n, 2025), n === 2)
            for (let n = 1; n <= 10; ++n)
                timelineStore.seed("Feb " + n, day(2, n, 2025))
        }

        // A finger moving the list by dy in steps and resting before it lifts: no flick.
        function drag(dy) {
            const l = list()
            const point = center(l)
            const steps = Math.max(1, Math.ceil(Math.abs(dy) / 10))
            mousePress(root, point.x, point.y)
            for (let step = 1; step <= steps; ++step)
                mouseMove(root, point.x, point.y + dy * step / steps, 16)
            mouseMove(root, point.x, point.y + dy, 300)
            mouseRelease(root, point.x, point.y + dy, Qt.LeftButton, Qt.NoModifier, 300)
            tryVerify(() => !l.moving)
        }

        function capsuleShown() {
            return capsule().visible && Math.abs(capsule().x + capsule().width - (root.width - 20)) < 0.5
        }

        function test_opensAtTheUpcomingDay() {
            seedMonths()
            open(day(12, 20, 2024))
            const l = list()
            const row = timeline.viewModel.upcomingRow
            verify(row > 0)
            const header = rowItem(row)
            verify(header !== null)
            compare(header.title, "DEC 20, FRI")
            compare(header.y, l.contentY)
            verify(!capsule().visible)
            // The row above the top is November's last.
            compare(monthTitle(), "NOVEMBER 2024")
        }

        function test_opensWithTheLastDayCentred() {
            timelineStore.reset(day(6, 1, 2025, 10))
            for (let n = 0; n < 20; ++n)
                timelineStore.seed("old " + n, day(3, n + 1, 2025))
            timelineStore.seed("last", day(5, 1, 2025))
            open(day(6, 1, 2025))
            const l = list()
            const header = rowItem(timeline.viewModel.list.lastDayRow)
            verify(header !== null)
            // As near the middle as the content allows: the list's end.
            fuzzyCompare(l.contentY, l.contentHeight + l.originY - l.height, 1)
            verify(header.y >= l.contentY && header.y + header.height <= l.contentY + l.height)
        }

        // Two hundred days of twenty to-dos before the upcoming day, whose places the list can
        // only estimate from the rows it has built: once the list has settled, nothing moves and
        // nothing is drawn.
        function test_aLongTimelineIsStillOnceSettled() {
            timelineStore.reset(day(12, 20, 2024, 10))
            const first = day(12, 20, 2024)
            first.setDate(first.getDate() - 200)
            timelineStore.seedDays(first, 200, 20)
            timelineStore.seed("Milk", day(12, 20, 2024))
            timelineStore.seed("Bread", day(12, 20, 2024))
            timelineStore.seedDays(day(12, 21, 2024), 30, 20)
            open(day(12, 20, 2024))
            compare(rowItem(timeline.viewModel.upcomingRow).y, list().contentY)
            // A still screen draws nothing: a stretch without a frame comes soon.
            tryVerify(() => Date.now() - frames.last >= 500, 5000, "the timeline keeps drawing")
            const drawn = frames.count
            wait(1000)
            compare(frames.count, drawn)
        }

        function test_aDragOfTenPointsAsksForTheCapsule() {
            seedMonths()
            open(day(12, 20, 2024))
            drag(-9)
            wait(600) // a short drag never asks for the capsule
            verify(!timeline.isShowGoToToday)
            verify(!capsule().visible)
            drag(-11)
            tryVerify(() => timeline.isShowGoToToday)
            tryVerify(() => capsuleShown())
        }

        // A wheel notch scrolls the list and asks for the capsule as a drag does.
        function test_aWheelTurnAsksForTheCapsule_data() {
            return [{"tag": "down", "notches": -1}, {"tag": "up", "notches": 1}]
        }
        function test_aWheelTurnAsksForTheCapsule(data) {
            seedMonths()
            open(day(12, 20, 2024))
            const l = list()
            const before = l.contentY
            const point = center(l)
            mouseWheel(root, point.x, point.y, 0, 120 * data.notches)
            tryVerify(() => timeline.isShowGoToToday)
            tryVerify(() => capsuleShown())
            tryVerify(() => !l.moving)
            verify(data.notches < 0 ? l.contentY > before : l.contentY < before, "the list scrolled")
        }

        // Emptied while the capsule is out, the timeline still takes the capsule's tap: it
        // goes, and nothing else comes.
        function test_theCapsuleLeavesAnEmptiedTimeline() {
            seedMonths()
            open(day(12, 20, 2024))
            drag(600)
            tryVerify(() => capsuleShown())
            timelineStore.removeAll()
            timeline.viewModel.fetch()
            tryVerify(() => findChild(timeline, "emptyText").visible)
            page.clear()
            tap(capsule())
            verify(!timeline.isShowGoToToday)
            tryVerify(() => !capsule().visible)
            compare(page.presented, [])
        }

        function test_theCapsuleGoesToTodayAndLightsItsHeader() {
            seedMonths()
            open(day(12, 20, 2024))
            const l = list()
            drag(600)
            tryVerify(() => capsuleShown())
            const row = timeline.viewModel.upcomingRow
            tap(capsule())
            verify(!timeline.isShowGoToToday)
            tryVerify(() => !capsule().visible)
            // The day's header comes to the middle.
            tryVerify(() => {
                const header = rowItem(row)
                return header && Math.abs(header.y + header.height / 2 - (l.contentY + l.height / 2)) < 1
            }, 3000)
            const header = rowItem(row)
            const highlight = findChild(header, "highlight")
            compare(highlight.y, 21)
            compare(highlight.height, header.height - 21)
            tryVerify(() => highlight.opacity > 0.04, 2000)
            // Only that header.
            for (let other = 0; other < l.count; ++other) {
                const item = rowItem(other)
                if (other !== row && item && item.title !== undefined)
                    compare(findChild(item, "highlight").opacity, 0)
            }
            tryVerify(() => highlight.opacity === 0, 3000)
        }

        // The capsule floats over a row: a tap on it does not also start editing that row.
        function test_aTapOnTheCapsuleIsTheCapsulesAlone() {
            seedMonths()
            open(day(12, 20, 2024))
            drag(600)
            tryVerify(() => capsuleShown())
            const point = center(capsule())
            const l = list()
            const inList = l.mapFromItem(root, point.x, point.y)
            const under = l.itemAt(inList.x + l.contentX, inList.y + l.contentY)
            verify(under && under.isEditing !== undefined, "a row lies under the capsule")
            const text = findChild(under, "textArea")
            verify(text.contains(text.mapFromItem(root, point.x, point.y)), "the capsule lies over the row's text")

            tap(capsule())
            verify(!under.isEditing)
            verify(!timeline.isShowGoToToday)
        }

        function test_withoutAnUpcomingDayTheCapsuleToasts() {
            timelineStore.reset(day(6, 1, 2025, 10))
            for (let n = 0; n < 20; ++n)
                timelineStore.seed("old " + n, day(3, n + 1, 2025))
            open(day(6, 1, 2025))
            const contentY = list().contentY
            drag(200)
            tryVerify(() => capsuleShown())
            const before = list().contentY
            tap(capsule())
            tryCompare(page, "presented", ["messageToast"])
            wait(400) // the list does not scroll
            compare(list().contentY, before)
        }

        // The first of three to-dos of a day stays first, whatever the completed-to-last setting.
        function test_aCheckCompletesInPlace() {
            seedMonths()
            timelineStore.seed("Dec 30 second", day(12, 30, 2024))
            timelineStore.seed("Dec 30 third", day(12, 30, 2024))
            open(day(12, 20, 2024))
            const l = list()
            const row = rowOf("Dec 30")
            verify(row > 0)
            compare(monthTitle(), "NOVEMBER 2024")
            timeline.viewModel.date = day(12, 30, 2024)
            compare(countText(), "0/4")
            const contentY = l.contentY
            const impacts = page.mediumImpacts()
            tap(findChild(rowItem(row), "checkButton"))
            compare(page.mediumImpacts(), impacts + 1)
            tryVerify(() => timelineStore.stored().some(t => t.todo === "Dec 30" && t.completed))
            tryCompare(rowItem(row).todoItem, "completed", true)
            compare(l.contentY, contentY)
            tryCompare(findChild(timeline, "count"), "text", "1/4")
            compare(rowOf("Dec 30"), row)
            compare(rowOf("Dec 30 third"), row + 2)
            const day30 = timelineStore.stored().map(t => t.todo).filter(text => text.startsWith("Dec 30"))
            compare(day30, ["Dec 30", "Dec 30 second", "Dec 30 third"])
        }

        function test_renameByTypingAndReturn() {
            seedMonths()
            open(day(12, 20, 2024))
            const row = rowOf("Dec 20")
            const item = rowItem(row)
            tap(findChild(item, "textArea") || item)
            const field = findChild(item, "editField")
            tryVerify(() => field.activeFocus)
            field.selectAll()
            for (const character of "Pay rent")
                keyClick(character)
            keyClick(Qt.Key_Return)
            tryVerify(() => timelineStore.stored().some(t => t.todo === "Pay rent"))
            tryVerify(() => rowItem(row).todoItem.todo === "Pay rent")
            verify(!timelineStore.stored().some(t => t.todo === "Dec 20"))
        }

        // A row's editor stops at the most the store keeps: a paste is cut there, typing stops
        // there, and Return stores the text as the field shows it.
        function test_renameStopsAtTheLimit() {
            seedMonths()
            open(day(12, 20, 2024))
            const row = rowOf("Dec 20")
            tap(findChild(rowItem(row), "textArea"))
            const field = findChild(rowItem(row), "editField")
            tryVerify(() => field.activeFocus)
            const expected = overlongPaste.fill(this, field)
            keyClick(Qt.Key_Return)
            tryVerify(() => timelineStore.stored().some(t => t.todo === expected))
            verify(!timelineStore.stored().some(t => t.todo === "Dec 20"))
        }

        // Opened with the 20 December header at the top, the last November row is the one that
        // passed it; one drag takes both December days and the 2 January header past the top.
        function test_theMonthFollowsTheRowsADragTakesPastTheTop() {
            seedMonths()
            open(day(12, 20, 2024))
            const title = findChild(timeline, "monthTitle")
            const titles = [title.text]
            const record = () => titles.push(title.text)
            title.textChanged.connect(record)
            drag(-300)
            title.textChanged.disconnect(record)
            compare(titles, ["NOVEMBER 2024", "DECEMBER 2024", "JANUARY 2025"])
            compare(countText(), "1/11")
        }

        function test_theBackButtonPops_data() {
            return [{"tag": "on its image", "x": 28}, {"tag": "at x=12, over the swipe edge", "x": 12}]
        }
        function test_theBackButtonPops(data) {
            seedMonths()
            open(day(12, 20, 2024))
            const back = findChild(timeline, "backButton")
            const point = back.mapToItem(root, 0, back.height / 2)
            mouseClick(root, data.x, point.y)
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)
        }

        function test_theEdgeSwipePops() {
            seedMonths()
            open(day(12, 20, 2024))
            mouseDrag(root, 5, 400, 250, 0, Qt.LeftButton, Qt.NoModifier, 20)
            tryCompare(stack, "depth", 1)
            tryCompare(stack, "busy", false)
        }

        function test_theEmptyState() {
            timelineStore.reset(day(6, 1, 2025, 10))
            open(day(6, 1, 2025))
            verify(findChild(timeline, "emptyText").visible)
            compare(countText(), "0")
            verify(!findChild(timeline, "progressBar").visible)
            drag(-40)
            wait(300) // an empty list never asks for the capsule
            verify(!timeline.isShowGoToToday)
        }
    }
}
