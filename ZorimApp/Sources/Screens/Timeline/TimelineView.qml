pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// The pushed timeline page: title bar, month progress band and the day list, with the
// go-to-today capsule floating over the lower trailing corner. It owns the view model for
// its lifetime, loads when it is built (the store's changes and `reloadCalendar` load again)
// and goes back from its back button or Escape; the home's stack also pops it on an edge
// swipe. The keyboard starts on the back button.
Item {
    id: root

    // The bus for the toast and the rows' requests, and of `reloadCalendar`.
    required property ZorimControl control
    // Any moment of the month the band shows first; read once, when the page is built.
    required property date date

    readonly property TimelineViewModel viewModel: model
    readonly property alias isShowGoToToday: viewState.isShowGoToToday

    QtObject {
        id: design
        readonly property real goToTodayFontSize: 14
        readonly property color goToTodayTextColor: Colors.white
        readonly property real goToTodayVertical: 10
        readonly property real goToTodayHorizontal: 16
        readonly property real goToTodayContainerTrailing: 20
        readonly property real goToTodayContainerBottom: 19
        readonly property color goToTodayBackground: Colors.gray900
        readonly property real smoothResponse: 0.5
        readonly property string goToToday: "timeline_go_to_today"
    }

    QtObject {
        id: viewState
        property bool isShowGoToToday: false
    }

    TimelineViewModel {
        id: model
        control: root.control
    }

    Component.onCompleted: {
        model.date = root.date
        model.fetch()
    }

    function back() {
        root.StackView.view.pop()
    }

    StackView.onActivated: titleBar.focusBackButton()
    Keys.onEscapePressed: root.back()

    Connections {
        target: model
        function onShowGoToTodayButton(isShow: bool) {
            viewState.isShowGoToToday = isShow
        }
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.topMargin: SafeArea.top
        anchors.bottomMargin: SafeArea.bottom

        TimelineNavigationTitleView {
            id: titleBar
            objectName: "titleBar"
            width: parent.width
            onBack: root.back()
        }

        TimelineProgressView {
            id: progress
            objectName: "progressView"
            width: parent.width
            monthTitle: model.monthTitle
            countText: model.countText
            doneCount: model.doneCount
            totalCount: model.totalCount
        }

        TimelineListView {
            objectName: "timelineListView"
            width: parent.width
            height: content.height - titleBar.height - progress.height
            viewModel: model
        }
    }

    // Slides in from the trailing edge and out there again.
    Spring {
        id: capsuleMotion
        response: design.smoothResponse
        dampingFraction: 1
        to: viewState.isShowGoToToday ? 1 : 0
    }

    Rectangle {
        id: capsule
        objectName: "goToTodayCapsule"
        readonly property real shownX: root.width - width - design.goToTodayContainerTrailing

        visible: capsuleMotion.value > 0.001
        x: root.width + (shownX - root.width) * capsuleMotion.value
        y: root.height - SafeArea.bottom - design.goToTodayContainerBottom - height
        width: label.implicitWidth + 2 * design.goToTodayHorizontal
        height: label.implicitHeight + 2 * design.goToTodayVertical
        radius: height / 2
        color: design.goToTodayBackground

        Text {
            id: label
            anchors.centerIn: parent
            text: Localization.localized(design.goToToday)
            font.pixelSize: design.goToTodayFontSize
            font.bold: true
            color: design.goToTodayTextColor
        }

        // The capsule floats over the rows: its tap is its own.
        OverlayTapHandler {
            onTapped: model.goToToday()
        }

        // The keyboard's way to the capsule's action.
        KeyboardAction {
            anchors.fill: parent
            name: label.text
            onActivated: model.goToToday()
        }
    }
}
