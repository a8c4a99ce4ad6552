pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// The settings screen: its bar with the close button, the list (header buttons, seven
// switch rows, the brief time under the brief switch, the backup row) and the banner
// floating over the list's bottom, on a page stack of its own for the FAQ and backup pages.
// Every switch writes its setting at once through the view model; the daily briefs follow
// the brief switch and time from the moment the screen is shown. Each page starts the keys
// at its first control, and Escape goes back a page.
FocusScope {
    id: root

    required property ZorimState zorimState
    required property ZorimCoreData coreData

    readonly property SettingViewModel viewModel: settingModel
    readonly property SettingBriefSchedule briefSchedule: brief

    // The close button: the presenter takes the screen away.
    signal dismissRequested()

    Accessible.role: Accessible.Dialog
    Accessible.name: Localization.localized("setting_navigation_title")

    QtObject {
        id: design
        readonly property real horizontal: 16
        readonly property real close: 40
        readonly property string closeImage: "btnX"
        readonly property string arrowImage: "icArrow"
        readonly property string bannerImage: "imgVembabanner"
        readonly property real briefDescriptionFontSize: 15
        readonly property color briefDescriptionTextColor: Colors.black
        readonly property real briefTimeFontSize: 15
        readonly property color briefTimeTextColor: Colors.gray800
        readonly property color briefContent: Colors.gray100
        readonly property size arrow: Qt.size(7, 12)
        // Between the brief time and its arrow.
        readonly property real arrowLeading: 8
        readonly property real briefContentHorizontal: 16
        readonly property real briefContentVertical: 15
        readonly property real briefContentRadius: 4
        readonly property color background: Colors.white
        // The brief row's spring: 0.5 s without bounce.
        readonly property real springResponse: 0.5
        readonly property real springDamping: 1
        readonly property int bannerDuration: 200
    }

    SettingViewModel {
        id: settingModel
        control: root.zorimState.control
        coreData: root.coreData
        userDefaultState: root.zorimState.userDefaults
    }

    SettingBriefSchedule {
        id: brief
        viewModel: settingModel
        zorimState: root.zorimState
    }

    Component.onCompleted: brief.appear()

    // Escape goes back a page, or closes the screen from its first page.
    Keys.onEscapePressed: {
        if (navigation.depth > 1)
            navigation.pop()
        else
            root.dismissRequested()
    }

    QtObject {
        id: viewState
        property bool isShowBriefPopup: false
    }

    Rectangle {
        anchors.fill: parent
        color: design.background
    }

    MailView {
        id: mail
    }

    Connections {
        target: settingModel
        // The FAQ page is on screen exactly while the view model asks for it.
        function onNeedsShowsFaqChanged() {
            if (settingModel.needsShowsFaq && navigation.depth === 1)
                navigation.push(faqPage)
        }
        // The mail goes to the desktop's mail program, which stays open on its own; one
        // that could not take it is said on screen.
        function onNeedsShowReportMailViewChanged() {
            if (!settingModel.needsShowReportMailView)
                return
            mail.present()
            settingModel.needsShowReportMailView = false
            if (mail.result === MailView.Result.failed)
                settingModel.showMailFailure()
        }
    }

    // Under a popup it takes no input and no keys, and the reader does not find it: a handler
    // of its rows would still see the popup's presses, and its list would take their drags over.
    SwipeBackStackView {
        id: navigation
        objectName: "settingNavigation"
        anchors.fill: parent
        focus: true
        enabled: !viewState.isShowBriefPopup && !settingModel.needsShowMailFailure
        anchors.topMargin: SafeArea.top
        initialItem: mainPage

        onDepthChanged: {
            if (depth === 1)
                settingModel.needsShowsFaq = false
        }
    }

    Component {
        id: mainPage

        FocusScope {
            SettingNavigationView {
                id: bar
                x: design.horizontal
                width: parent.width - 2 * design.horizontal
                title: Localization.localized("setting_navigation_title")
                leftView: Item {
                    implicitWidth: design.close
                    implicitHeight: design.close
                }
                rightView: Image {
                    objectName: "closeButton"
                    width: design.close
                    height: design.close
                    sourceSize.width: design.close
                    sourceSize.height: design.close
                    source: Localization.image(design.closeImage)

                    OverlayTapHandler {
                        onTapped: root.dismissRequested()
                    }

                    KeyboardAction {
                        focus: true
                        name: Localization.localized("accessibility_setting_close")
                        onActivated: root.dismissRequested()
                    }
                }
            }

            Flickable {
                id: list
                objectName: "settingList"
                x: design.horizontal
                anchors.top: bar.bottom
                anchors.bottom: parent.bottom
                width: parent.width - 2 * design.horizontal
                clip: true
                contentWidth: width
                contentHeight: rows.height
                // The list does not bounce.
                boundsBehavior: Flickable.StopAtBounds
                // Its last row can scroll out from under the banner.
                bottomMargin: banner.visible ? banner.height + SafeArea.bottom : 0
                ScrollIndicator.vertical: ScrollIndicator {}

                // A row the keys reach scrolls into sight, clear of the banner.
                function showFocused() {
                    const focused = list.Window.activeFocusItem
                    let inside = focused
                    while (inside && inside !== rows)
                        inside = inside.parent
                    if (!inside)
                        return
                    const top = focused.mapToItem(rows, 0, 0).y
                    const bottom = top + focused.height
                    const shown = list.height - list.bottomMargin
                    if (top < list.contentY)
                        list.contentY = top
                    else if (bottom > list.contentY + shown)
                        list.contentY = bottom - shown
                }

                Connections {
                    target: list.Window
                    function onActiveFocusItemChanged() {
                        list.showFocused()
                    }
                }

                Column {
                    id: rows
                    width: list.width
                    spacing: 0

                    SettingHeaderView {
                        width: rows.width
                        viewModel: settingModel
                    }

                    SettingRowView {
                        objectName: "needsStartWithMondayRow"
                        width: rows.width
                        image: "icSetWeekstyle"
                        title: Localization.localized("setting_row_start_with_monday")
                        isShowSwitch: true
                        isOn: settingModel.needsStartWithMonday
                        onToggled: isOn => settingModel.needsStartWithMonday = isOn
                    }

                    SettingRowView {
                        objectName: "needsReorderCompleteTodoToLastRow"
                        width: rows.width
                        image: "icSetMovedown"
                        title: Localization.localized("setting_row_complete_position")
                        isShowSwitch: true
                        isOn: settingModel.needsReorderCompleteTodoToLast
                        onToggled: isOn => settingModel.needsReorderCompleteTodoToLast = isOn
                    }

                    SettingRowView {
                        objectName: "needsFillRedColorLastTodoRow"
                        width: rows.width
                        image: "icSetRed"
                        title: Localization.localized("setting_row_complete_red")
                        isShowSwitch: true
                        isOn: settingModel.needsFillRedColorLastTodo
                        onToggled: isOn => settingModel.needsFillRedColorLastTodo = isOn
                    }

                    SettingRowView {
                        objectName: "needsPinSomedayTodoToTopSideRow"
                        width: rows.width
                        image: "icSomedayTodo"
                        title: Localization.localized("setting_row_todo_pin")
                        isShowSwitch: true
                        isOn: settingModel.needsPinSomedayTodoToTopSide
                        onToggled: isOn => settingModel.needsPinSomedayTodoToTopSide = isOn
                    }

                    SettingRowView {
                        objectName: "needsUseICloudSyncRow"
                        width: rows.width
                        image: "icSetSync"
                        title: Localization.localized("setting_row_sync")
                        isShowSwitch: true
                        isOn: settingModel.needsUseICloudSync
                        onToggled: isOn => settingModel.needsUseICloudSync = isOn
                    }

                    SettingRowView {
                        objectName: "needsShowCountBadgeRow"
                        width: rows.width
                        image: "icSetBadge"
                        title: Localization.localized("setting_row_badge_count")
                        isShowSwitch: true
                        isOn: settingModel.needsShowCountBadge
                        onToggled: isOn => settingModel.needsShowCountBadge = isOn
                    }

                    SettingRowView {
                        id: briefRow
                        objectName: "needsBriefAlarmRow"
                        width: rows.width
                        image: "icBriefAlarm"
                        title: Localization.localized("setting_row_brief_title")
                        isShowSwitch: true
                        isOn: settingModel.needsBriefAlarm
                        onToggled: isOn => settingModel.needsBriefAlarm = isOn

                        Spring {
                            id: briefPresence
                            to: settingModel.needsBriefAlarm ? 1 : 0
                            response: design.springResponse
                            dampingFraction: design.springDamping
                        }

                        // The brief time box slides in from the top while the brief is on.
                        Item {
                            width: briefRow.width
                            height: briefBox.height * briefPresence.value
                            clip: true
                            visible: briefPresence.value > 0

                            Rectangle {
                                id: briefBox
                                objectName: "briefTimeBox"
                                y: (briefPresence.value - 1) * height
                                width: parent.width
                                height: briefBoxRow.implicitHeight + 2 * design.briefContentVertical
                                radius: design.briefContentRadius
                                antialiasing: true
                                color: design.briefContent
                                opacity: briefPresence.value

                                TapHandler {
                                    onTapped: viewState.isShowBriefPopup = true
                                }

                                KeyboardAction {
                                    name: briefDescription.text
                                    Accessible.description: briefTime.text
                                    onActivated: viewState.isShowBriefPopup = true
                                }

                                Row {
                                    id: briefBoxRow
                                    x: design.briefContentHorizontal
                                    y: design.briefContentVertical
                                    width: parent.width - 2 * design.briefContentHorizontal

                                    Text {
                                        id: briefDescription
                                        text: Localization.localized("setting_row_brief_description")
                                        color: design.briefDescriptionTextColor
                                        font.pixelSize: design.briefDescriptionFontSize
                                    }

                                    Item {
                                        width: briefBoxRow.width - briefDescription.width - briefTime.width - arrow.width
                                        height: 1
                                    }

                                    Text {
                                        id: briefTime
                                        objectName: "briefTime"
                                        rightPadding: design.arrowLeading
                                        text: brief.briefTimeText
                                        color: design.briefTimeTextColor
                                        font.pixelSize: design.briefTimeFontSize
                                    }

                                    Image {
                                        id: arrow
                                        objectName: "briefArrow"
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: design.arrow.width
                                        height: design.arrow.height
                                        sourceSize.width: design.arrow.width
                                        sourceSize.height: design.arrow.height
                                        source: Localization.image(design.arrowImage)
                                    }
                                }
                            }
                        }
                    }

                    // The row is the label of the link to the backup page.
                    Item {
                        objectName: "backupRow"
                        width: rows.width
                        implicitHeight: backupRow.implicitHeight

                        SettingRowView {
                            id: backupRow
                            width: parent.width
                            image: "icBackUp"
                            title: Localization.localized("setting_back_up_title")
                            isShowSwitch: false
                        }

                        TapHandler {
                            onTapped: navigation.push(backupPage)
                        }

                        KeyboardAction {
                            name: backupRow.title
                            onActivated: navigation.push(backupPage)
                        }
                    }
                }
            }

            SettingBannerView {
                id: banner
                objectName: "banner"

                // 1 shown, 0 gone below the bottom edge.
                property real presence: settingModel.needsShowBanner ? 1 : 0

                anchors.horizontalCenter: list.horizontalCenter
                y: parent.height - (height + SafeArea.bottom) * presence
                visible: presence > 0
                image: Localization.imageNamedByLanguage(design.bannerImage)
                onNoSeeDidTap: settingModel.needsShowBanner = false

                TapHandler {
                    onTapped: settingModel.openStorePage()
                }

                KeyboardAction {
                    name: Localization.localized("accessibility_setting_banner")
                    onActivated: settingModel.openStorePage()
                }

                Behavior on presence {
                    NumberAnimation {
                        duration: design.bannerDuration
                        easing.type: Easing.InOutQuad
                    }
                }
            }
        }
    }

    // Over the whole screen, bar included; the wheel starts at the time on screen.
    PresentModifier {
        objectName: "briefPopupPresentation"
        anchors.fill: parent
        presentType: PresentModifier.PresentType.Popup
        needsDismissOnBackgroundTap: true
        isShowing: viewState.isShowBriefPopup
        builder: briefPopup
        onDismissRequested: viewState.isShowBriefPopup = false
    }

    Component {
        id: briefPopup

        BriefPopupView {
            startDate: brief.briefDate
            onCancel: viewState.isShowBriefPopup = false
            onComplete: date => {
                viewState.isShowBriefPopup = false
                brief.chooseBriefTime(date)
            }
        }
    }

    // Over the whole screen; Return and Escape close it as its button does.
    PresentModifier {
        objectName: "mailFailurePresentation"
        anchors.fill: parent
        presentType: PresentModifier.PresentType.Popup
        needsDismissOnBackgroundTap: true
        isShowing: settingModel.needsShowMailFailure
        builder: mailFailurePopup
        onDismissRequested: settingModel.needsShowMailFailure = false
        Keys.onEscapePressed: settingModel.needsShowMailFailure = false
        Keys.onReturnPressed: settingModel.needsShowMailFailure = false
        Keys.onEnterPressed: settingModel.needsShowMailFailure = false
    }

    Component {
        id: mailFailurePopup

        SettingMailFailurePopup {
            address: settingModel.supportAddress
            onConfirm: settingModel.needsShowMailFailure = false
        }
    }

    Component {
        id: backupPage

        SettingDetailView {
            objectName: "backupPage"
            title: Localization.localized("backup_navigation_title")

            SettingBackupView {
                objectName: "backupView"
                width: parent.width
                coreData: root.coreData
            }
        }
    }

    Component {
        id: faqPage

        SettingDetailView {
            objectName: "faqPage"
            title: Localization.localized("setting_navigation_faq_title")

            SettingFaqView {
                objectName: "faqView"
                width: parent.width
            }
        }
    }
}
