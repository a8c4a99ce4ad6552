pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import ZorimApp

// Every dated to-do under a header per day, with the to-do page's rows. The first time days
// are shown it opens at the first day with an upcoming to-do (or centres the last day); a
// drag or a wheel turn asks for the go-to-today capsule; go-to-today slides that day to the middle and
// lights its header; the month in view follows the row that passes the top. Headers and
// rows have fixed heights, so positions are exact.
Item {
    id: root

    required property TimelineViewModel viewModel
    readonly property alias isFirstLoading: viewState.isFirstLoading

    QtObject {
        id: design
        readonly property real sectionHeaderFontSize: 16
        readonly property color sectionHeaderTextColor: Colors.gray900
        readonly property real emptyFontSize: 15
        readonly property color emptyTextColor: Colors.gray800
        readonly property real sectionLeading: 20
        readonly property real sectionVertical: 9
        readonly property real sectionTop: 21
        readonly property real sectionTitleHeight: 20
        readonly property real headerHeight: sectionTop + 2 * sectionVertical + sectionTitleHeight
        readonly property real rowHeight: 62
        readonly property real scrollResponse: 0.3
        // The highlight comes once the scroll has settled, and goes again after a while.
        readonly property int highlightDelay: 600
        readonly property int highlightHold: 500
        readonly property real smoothResponse: 0.5
        readonly property real highlightOpacity: 0.05
        readonly property real dragMinimum: 10
        readonly property string empty: "timeline_empty"
    }

    QtObject {
        id: viewState
        property bool isFirstLoading: true
        // The day whose header is lit; invalid for none.
        property date highlightedDay: new Date(NaN)
        property bool isHighlighting: false
    }

    function firstScroll() {
        if (!viewState.isFirstLoading || list.count === 0)
            return
        if (root.viewModel.upcomingRow >= 0)
            list.positionViewAtIndex(root.viewModel.upcomingRow, ListView.Beginning)
        else
            list.positionViewAtIndex(root.viewModel.list.lastDayRow, ListView.Center)
        viewState.isFirstLoading = false
        trackMonth()
    }

    // The last row whose top is strictly above the list's top shows its month.
    function trackMonth() {
        if (viewState.isFirstLoading)
            return
        const row = list.indexAt(0, list.contentY)
        if (row < 0)
            return
        const item = list.itemAtIndex(row)
        if (item === null)
            return
        const passed = item.y < list.contentY ? row : row - 1
        if (passed >= 0)
            root.viewModel.trackMonth(passed)
    }

    function scrollToToday(row: int, day: date) {
        const from = list.contentY
        list.positionViewAtIndex(row, ListView.Center)
        const to = list.contentY
        list.contentY = from
        scroll.jump(from)
        scroll.isScrolling = true
        scroll.to = to
        viewState.highlightedDay = day
        highlightTimer.restart()
    }

    Connections {
        target: root.viewModel
        function onLoaded() {
            root.firstScroll()
        }
        function onScrollToToday(row: int, day: date) {
            root.scrollToToday(row, day)
        }
    }

    Spring {
        id: scroll
        property bool isScrolling: false
        response: design.scrollResponse
        dampingFraction: 1
        onValueChanged: {
            if (isScrolling)
                list.contentY = value
        }
        onMovingChanged: {
            if (!moving)
                isScrolling = false
        }
    }

    Timer {
        id: highlightTimer
        interval: design.highlightDelay
        onTriggered: viewState.isHighlighting = true
    }

    Timer {
        id: unhighlightTimer
        interval: design.highlightHold
        onTriggered: viewState.isHighlighting = false
    }

    Text {
        objectName: "emptyText"
        visible: list.count === 0
        anchors.centerIn: parent
        text: Localization.localized(design.empty)
        font.pixelSize: design.emptyFontSize
        color: design.emptyTextColor
    }

    ListView {
        id: list
        objectName: "timelineList"
        anchors.fill: parent
        visible: count > 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The list's highlight would slide after its current row (the first, unless a key moves
        // it) at a few hundred points a second. On a long timeline that row's place is an
        // estimate from the rows built so far, which moves by thousands of points whenever
        // they change: the slide would go on for minutes, drawing every frame.
        highlightFollowsCurrentItem: false
        model: root.viewModel.list

        onContentYChanged: root.trackMonth()
        onMovementStarted: {
            scroll.isScrolling = false
            scroll.jump(contentY)
        }

        delegate: DelegateChooser {
            role: "isHeader"

            DelegateChoice {
                roleValue: true

                Item {
                    id: header
                    required property date day
                    required property string title
                    readonly property bool isHighlighted: viewState.isHighlighting
                                                         && viewState.highlightedDay.getTime() === day.getTime()

                    objectName: "dayHeader"
                    width: ListView.view.width
                    height: design.headerHeight

                    Rectangle {
                        objectName: "highlight"
                        y: design.sectionTop
                        width: parent.width
                        height: parent.height - design.sectionTop
                        color: "black"
                        opacity: header.isHighlighted ? design.highlightOpacity : 0
                        Behavior on opacity {
                            NumberAnimation {
                                duration: design.smoothResponse * 1000
                                easing.type: Easing.OutCubic
                            }
                        }
                    }

                    onIsHighlightedChanged: {
                        if (isHighlighted)
                            unhighlightTimer.restart()
                    }

                    Text {
                        x: design.sectionLeading
                        y: design.sectionTop + design.sectionVertical
                        width: parent.width - design.sectionLeading
                        height: design.sectionTitleHeight
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        text: header.title
                        font.pixelSize: design.sectionHeaderFontSize
                        font.bold: true
                        color: design.sectionHeaderTextColor
                        // The date in full words: a reader may spell a short capitalised month.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: Localization.localizedDate("a11y_calendar_day_format", header.day)
                    }
                }
            }

            DelegateChoice {
                roleValue: false

                TodoItemRowView {
                    id: row
                    required property string todoId
                    required todoItem

                    objectName: "timelineRow"
                    width: ListView.view.width
                    height: design.rowHeight
                    onComplete: root.viewModel.completeTodo(row.todoId)
                    onEdit: text => root.viewModel.updateTodo(row.todoId, text)
                    onRepeatRequested: root.viewModel.presentRepeatSetting(row.todoId)
                    onMoreRequested: root.viewModel.presentTodoSetting(row.todoId)
                    onWritingModeChanged: isWrite => root.viewModel.executeWritingMode(row.todoId, isWrite)
                }
            }
        }
    }

    // Over the list, watches every drag and wheel turn without taking it from the list or a
    // tap from a row.
    Item {
        anchors.fill: list
        z: 1
        enabled: list.visible

        // A wheel or touchpad scroll asks as a drag does, and goes on to the list.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: wheel => {
                if (wheel.angleDelta.y !== 0 || wheel.pixelDelta.y !== 0)
                    root.viewModel.showTodayButton(true)
                wheel.accepted = false
            }
        }

        PointHandler {
            onPointChanged: {
                if (!active)
                    return
                const dx = point.position.x - point.pressPosition.x
                const dy = point.position.y - point.pressPosition.y
                if (Math.hypot(dx, dy) >= design.dragMinimum)
                    root.viewModel.showTodayButton(true)
            }
        }
    }
}
