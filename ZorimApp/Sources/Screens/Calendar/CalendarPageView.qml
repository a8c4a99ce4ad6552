pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The calendar's three pages side by side (the page before, the shown page, the page after),
// swiped horizontally without end. A swipe that settles on an outer page hands its index to
// the view model, which slides its pages by one at once; the pager stands on the middle page
// again within the same handler, so no frame shows a stale page. A drag snaps to the nearer
// page, or turns the page once it has gone a third of the grid's width; a flick moves one
// page; a wheel notch turns one. Pages lie at the top, clipped to the pager. With the keyboard
// it is one Tab stop: the arrow keys walk a day mark over the days, turning the page at its
// edge, and Space or Return selects the marked day.
ListView {
    id: root

    required property CalendarViewModel viewModel
    property CalendarControl calendarControl
    property bool usesRedColor: false
    // The pages' row height (see CalendarGridView), once a page has rows.
    property real rowHeight: 0
    // The day the arrow keys stand on; the selected day when the pager takes the keyboard.
    property date keyDay

    activeFocusOnTab: true
    keyNavigationEnabled: false
    // No page holds the keyboard: the pager keeps it for its keys.
    currentIndex: -1
    Accessible.role: Accessible.List
    Accessible.name: Localization.localized("a11y_calendar")
    Accessible.ignored: PresentCover.covers(root)

    orientation: ListView.Horizontal
    snapMode: ListView.SnapToItem
    boundsBehavior: Flickable.StopAtBounds
    // A flick carries about a page, never to a bound, where a late frame could turn it back.
    flickDeceleration: 10000
    cacheBuffer: root.width
    clip: true
    // Three fixed places that draw whatever pages the view model holds, so new pages never
    // reset the list's position.
    model: 3

    QtObject {
        id: design
        readonly property real calendarSidePadding: 20
        readonly property int middlePage: 1
    }

    // The page (0, 1, 2) that shows the day as one of its own; -1 when none does.
    function pageOf(day: date): int {
        for (let page = 0; page < root.viewModel.monthModels.length; ++page) {
            for (const week of root.viewModel.monthModels[page].weekModels) {
                for (const cell of week.dayModels) {
                    if ((cell.isCurrentMonth || !root.viewModel.isMonthView)
                            && cell.asDate.toDateString() === day.toDateString())
                        return page
                }
            }
        }
        return -1
    }

    function moveKeyDay(days: int) {
        const next = new Date(root.keyDay)
        next.setDate(next.getDate() + days)
        root.keyDay = next
        const page = root.pageOf(next)
        if (page === 0 || page === 2)
            root.turnPages(page - design.middlePage)
    }

    onActiveFocusChanged: {
        if (activeFocus && root.calendarControl)
            root.keyDay = root.calendarControl.currentSelectedDate
    }
    Keys.onLeftPressed: root.moveKeyDay(-1)
    Keys.onRightPressed: root.moveKeyDay(1)
    Keys.onUpPressed: root.moveKeyDay(-7)
    Keys.onDownPressed: root.moveKeyDay(7)
    Keys.onSpacePressed: root.calendarControl?.changeSelectedDate(root.keyDay)
    Keys.onReturnPressed: root.calendarControl?.changeSelectedDate(root.keyDay)
    Keys.onEnterPressed: root.calendarControl?.changeSelectedDate(root.keyDay)

    function showMiddlePage() {
        root.positionViewAtIndex(design.middlePage, ListView.Beginning)
    }

    // Once the list has taken its own first position, and whenever it is laid out for
    // another width.
    Component.onCompleted: root.showMiddlePage()
    onContentWidthChanged: root.showMiddlePage()

    function turnPages(pages: int) {
        for (let turned = 0; turned < Math.abs(pages); ++turned)
            root.viewModel.fetchDate(root.viewModel.monthModels[design.middlePage + Math.sign(pages)].index,
                                     root.viewModel.currentType)
        root.showMiddlePage()
    }

    onMovementEnded: {
        const page = root.indexAt(root.contentX + root.width / 2, 0)
        if (page === design.middlePage || page < 0)
            return
        root.viewModel.fetchDate(root.viewModel.monthModels[page].index, root.viewModel.currentType)
        root.showMiddlePage()
    }

    // The snap turns back a drag short of half a page; one of a third of the grid goes on.
    // The content lags the pointer by the drag threshold and a step or two of the pointer's:
    // a quarter of the grid in content is about a third in pointer.
    onDraggingChanged: {
        if (!root.dragging)
            shortDragCheck.restart()
    }
    // Once the release has been handled and the snap has begun.
    Timer {
        id: shortDragCheck
        interval: 0
        onTriggered: root.finishShortDrag()
    }
    function finishShortDrag() {
        const moved = root.contentX - design.middlePage * root.width
        const gridWidth = root.width - 2 * design.calendarSidePadding
        if (root.dragging || Math.abs(moved) < gridWidth / 4 || Math.abs(moved) >= root.width / 2)
            return
        root.cancelFlick()
        root.turnPages(Math.sign(moved))
    }

    PageWheelHandler {
        onPagesTurned: (pages) => root.turnPages(pages)
    }

    delegate: Item {
        id: page

        required property int index
        readonly property calendarMonthModel pageModel: root.viewModel.monthModels[page.index]

        width: root.width
        height: root.height

        CalendarGridView {
            objectName: "calendarGrid"
            x: design.calendarSidePadding
            width: page.width - 2 * design.calendarSidePadding
            viewModel: root.viewModel
            weekModels: page.pageModel.weekModels
            calendarControl: root.calendarControl
            usesRedColor: root.usesRedColor
            markedDay: root.activeFocus ? root.keyDay : new Date(NaN)
            onRowHeightChanged: {
                if (rowHeight > 0)
                    root.rowHeight = rowHeight
            }
        }
    }
}
