import QtQuick
import ZorimApp

// The top row of the home screen: the app icon and title, which open the settings, and
// on the right the timeline and quick-today buttons. Until the settings have once been
// opened from here, a tooltip under the icon points to them. A tap on the row while a
// to-do is being written ends writing mode.
Item {
    id: root

    // The root state: its `control` and `calendarControl` are used.
    required property ZorimState zorimState

    property bool isShowGuide: true

    QtObject {
        id: design
        readonly property string headerIconName: "imgHomeZorim"
        readonly property string headerIconTitle: "imgHomeZorimTitle"
        readonly property string quickTodayImageName: "btnQuickToday"
        readonly property string toolTipImageName: "imgSettingTip"
        readonly property string timelineImageName: "btnTimeline"
        readonly property point toolTipOffset: Qt.point(37, 40)
        readonly property size toolTipSize: Qt.size(102, 17)
        readonly property size headerIconSize: Qt.size(44, 44)
        readonly property size headerTitleSize: Qt.size(80, 38)
        readonly property size quickTodayButtonSize: Qt.size(20, 22)
        readonly property real contentHorizontal: 20
        readonly property real headerIconTitleLeading: 8
        readonly property real todayLeading: 24
    }

    QtObject {
        id: viewStrings
        readonly property string settings: "a11y_settings"
        readonly property string timeline: "a11y_timeline"
        readonly property string quickToday: "a11y_quick_today"
    }

    readonly property bool showsToolTip: viewModel.isShowSettingGuide() && root.isShowGuide

    function presentSetting() {
        viewModel.presentSetting()
        root.isShowGuide = false
    }

    implicitWidth: touchArea.implicitWidth
    implicitHeight: design.headerIconSize.height

    HeaderViewModel {
        id: viewModel
        control: root.zorimState.control
        calendarControl: root.zorimState.calendarControl
    }

    CompletionTouchModifier {
        id: touchArea
        anchors.fill: parent
        control: root.zorimState.control

        Item {
            id: stack
            x: design.contentHorizontal
            width: touchArea.width - 2 * design.contentHorizontal
            height: design.headerIconSize.height

            // The keyboard's way to the settings; the title beside it takes taps only.
            KeyboardAction {
                id: icon
                objectName: "headerIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: design.headerIconSize.width
                height: design.headerIconSize.height
                name: Localization.localized(viewStrings.settings)
                takesTaps: true
                onActivated: root.presentSetting()

                Image {
                    anchors.fill: parent
                    sourceSize.width: design.headerIconSize.width
                    sourceSize.height: design.headerIconSize.height
                    source: Localization.image(design.headerIconName)
                }
            }

            // The leading padding belongs to the title's tap area.
            Item {
                id: title
                objectName: "headerTitle"
                anchors.left: icon.right
                anchors.verticalCenter: parent.verticalCenter
                width: design.headerIconTitleLeading + design.headerTitleSize.width
                height: design.headerTitleSize.height

                Image {
                    x: design.headerIconTitleLeading
                    width: design.headerTitleSize.width
                    height: design.headerTitleSize.height
                    sourceSize.width: design.headerTitleSize.width
                    sourceSize.height: design.headerTitleSize.height
                    source: Localization.image(design.headerIconTitle)
                }
                TapHandler { onTapped: root.presentSetting() }
            }

            HeaderButton {
                id: timelineButton
                objectName: "timelineButton"
                anchors.right: quickTodayButton.left
                anchors.rightMargin: design.todayLeading
                anchors.verticalCenter: parent.verticalCenter
                size: design.quickTodayButtonSize
                imageName: design.timelineImageName
                text: Localization.localized(viewStrings.timeline)
                onClicked: viewModel.pushTimeline()
            }

            HeaderButton {
                id: quickTodayButton
                objectName: "quickTodayButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: design.quickTodayButtonSize
                imageName: design.quickTodayImageName
                text: Localization.localized(viewStrings.quickToday)
                onClicked: viewModel.selectToday()
            }

            // Takes no room: hangs below the row from the icon.
            Image {
                objectName: "settingToolTip"
                x: design.toolTipOffset.x
                y: design.toolTipOffset.y
                z: 1
                width: design.toolTipSize.width
                height: design.toolTipSize.height
                sourceSize.width: design.toolTipSize.width
                sourceSize.height: design.toolTipSize.height
                visible: root.showsToolTip
                source: Localization.imageNamedByLanguage(design.toolTipImageName)
            }
        }
    }
}
