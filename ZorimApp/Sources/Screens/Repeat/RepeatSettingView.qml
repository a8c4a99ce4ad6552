pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The repeat setting of one dated to-do in the home screen's bottom sheet: a title bar with
// the confirm button, the three kinds (no repeat, every day, on weekdays), the weekday chips
// for the last, and the end date at the bottom while the kind repeats. The screen is as high
// for every kind. Everything it decides and sends is the view model's. Tab goes from
// confirm through the kinds and chips to the end date.
FocusScope {
    id: root

    // The to-do the home screen opened the screen for.
    required property todoModel todoModel
    required property ZorimControl control

    readonly property RepeatSettingViewModel viewModel: repeatSetting
    // The chosen weekdays' raw values, as a script list.
    readonly property var chosenWeekdays: repeatSetting.weekdays

    implicitHeight: content.height
    focus: true

    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: Localization.localized("set_repeat_title")

    // The string key of a repeat kind's row.
    function keyOf(kind: int): string {
        switch (kind) {
        case RepeatSettingViewModel.RepeatKind.none:
            return "set_repeat_custom_none"
        case RepeatSettingViewModel.RepeatKind.everyday:
            return "set_repeat_custom_everyday"
        default:
            return "set_repeat_custom_custom"
        }
    }

    QtObject {
        id: design
        readonly property real titleFontSize: 18
        readonly property color titleTextColor: Colors.black
        readonly property real confirmFontSize: 18
        readonly property color confirmTextColor: Colors.zorimPink
        readonly property color unavailableConfirmTextColor: Colors.gray700
        readonly property real optionFontSize: 16
        readonly property color optionTextColor: Colors.black
        readonly property real weekdayFontSize: 16
        readonly property color weekdayTextColor: Colors.black
        readonly property color selectedWeekdayTextColor: Colors.white
        readonly property real endDateTitleFontSize: 16
        readonly property color endDateTitleTextColor: Colors.black
        readonly property real endDateDescriptionFontSize: 15
        readonly property color endDateDescriptionTextColor: Colors.gray800

        readonly property real commonHorizontal: 20
        readonly property real optionVertical: 16
        readonly property real weekdaysSpace: 4
        readonly property real weekdaysTop: 14
        readonly property real endDateBottom: 20
        readonly property real endDateTitleLeading: 16
        readonly property real endDateArrowTrailing: 16
        readonly property real endDateTitleVertical: 15
        readonly property real endDateTop: 134
        readonly property real endDateArrowLeading: 5

        readonly property size check: Qt.size(24, 24)
        readonly property real weekday: 44
        readonly property size arrow: Qt.size(7, 12)
        readonly property real dividerHeight: 1
        readonly property real weekdayContainerHeight: 58
        readonly property real titleBarHeight: 56

        readonly property color weekdayBackground: Colors.gray200
        readonly property color selectedWeekdayBackground: Colors.zorimPink
        readonly property color endDateColor: Colors.gray100
        readonly property color container: Colors.white
        readonly property color divider: Colors.gray200

        readonly property real weekdayRadius: 8
        readonly property real endDateRadius: 4
        readonly property real containerRadius: 15

        readonly property string checkImage: "btnCheckBrown"
        readonly property string arrowImage: "icArrow"

        // The kinds' motion: a spring of response 0.5 s without bounce; the chips' colours ease.
        readonly property real springResponse: 0.5
        readonly property real springDamping: 1
        readonly property int weekdayEaseDuration: 200
    }

    RepeatSettingViewModel {
        id: repeatSetting
        control: root.control
        todoModel: root.todoModel
    }

    RoundedCorners {
        anchors.fill: parent
        radius: design.containerRadius
        corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner
        color: design.container
    }

    Column {
        id: content
        x: design.commonHorizontal
        width: root.width - 2 * design.commonHorizontal
        spacing: 0

        Item {
            objectName: "titleBar"
            width: parent.width
            height: design.titleBarHeight

            Text {
                objectName: "title"
                anchors.centerIn: parent
                text: Localization.localized("set_repeat_title")
                color: design.titleTextColor
                font.pixelSize: design.titleFontSize
                font.bold: true
                maximumLineCount: 1
            }

            Text {
                id: confirmButton
                objectName: "confirmButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: Localization.localized("set_repeat_confirm")
                color: repeatSetting.canConfirm ? design.confirmTextColor : design.unavailableConfirmTextColor
                font.pixelSize: design.confirmFontSize
                font.weight: Font.Medium
                maximumLineCount: 1

                // An item around the text: a Text passes a press on to the items under it.
                // It takes nothing while confirm would take nothing.
                Item {
                    anchors.fill: parent
                    anchors.margins: -12
                    enabled: repeatSetting.canConfirm

                    OverlayActionTapHandler {
                        id: confirmHandler
                        onTriggered: repeatSetting.didTapConfirm()
                    }

                    KeyboardAction {
                        focus: true
                        name: confirmButton.text
                        onActivated: confirmHandler.act()
                    }
                }
            }
        }

        Repeater {
            model: [RepeatSettingViewModel.RepeatKind.none, RepeatSettingViewModel.RepeatKind.everyday,
                    RepeatSettingViewModel.RepeatKind.custom]

            Item {
                id: optionRow

                // The kind.
                required property int modelData
                required property int index
                readonly property int kind: modelData
                readonly property bool isSelected: repeatSetting.repeatType === kind

                objectName: "optionRow" + index

                function choose() {
                    repeatSetting.repeatType = optionRow.kind
                }
                width: content.width
                height: optionText.height + 2 * design.optionVertical + design.dividerHeight

                Text {
                    id: optionText
                    y: design.optionVertical
                    text: Localization.localized(root.keyOf(optionRow.kind))
                    color: design.optionTextColor
                    font.pixelSize: design.optionFontSize
                    font.bold: optionRow.isSelected
                    maximumLineCount: 1
                }

                Image {
                    objectName: "check"
                    anchors.right: parent.right
                    anchors.verticalCenter: optionText.verticalCenter
                    width: design.check.width
                    height: design.check.height
                    sourceSize.width: design.check.width
                    sourceSize.height: design.check.height
                    source: Localization.image(design.checkImage)
                    visible: optionRow.isSelected
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: design.dividerHeight
                    color: design.divider
                }

                // The whole row takes the tap, its empty middle too.
                MouseArea {
                    anchors.fill: parent
                    onClicked: optionRow.choose()
                }

                KeyboardAction {
                    name: optionText.text
                    Accessible.role: Accessible.RadioButton
                    Accessible.checkable: true
                    Accessible.checked: optionRow.isSelected
                    onActivated: optionRow.choose()
                }
            }
        }

        Item {
            objectName: "weekdayArea"
            width: parent.width
            height: design.weekdayContainerHeight

            Spring {
                id: chipsPresence
                to: repeatSetting.repeatType === RepeatSettingViewModel.RepeatKind.custom ? 1 : 0
                response: design.springResponse
                dampingFraction: design.springDamping
            }

            Row {
                id: chips
                objectName: "weekdayChips"
                readonly property real gap: Math.min(design.weekdaysSpace, (parent.width - 7 * design.weekday) / 6)

                anchors.horizontalCenter: parent.horizontalCenter
                y: design.weekdaysTop + (1 - chipsPresence.value) * (parent.height - design.weekdaysTop)
                spacing: Math.max(0, gap)
                opacity: chipsPresence.value
                visible: chipsPresence.value > 0

                Repeater {
                    model: 7

                    Rectangle {
                        id: chip

                        required property int index
                        readonly property bool isSelected: root.chosenWeekdays.indexOf(index) >= 0

                        objectName: "weekdayChip" + index
                        width: design.weekday
                        height: design.weekday
                        radius: design.weekdayRadius
                        antialiasing: true
                        color: isSelected ? design.selectedWeekdayBackground : design.weekdayBackground

                        Behavior on color {
                            ColorAnimation {
                                duration: design.weekdayEaseDuration
                                easing.type: Easing.InOutQuad
                            }
                        }

                        Text {
                            id: weekdayLabel
                            anchors.centerIn: parent
                            text: CalendarWeekdays.label(chip.index)
                            color: chip.isSelected ? design.selectedWeekdayTextColor : design.weekdayTextColor
                            font.pixelSize: design.weekdayFontSize
                            font.bold: chip.isSelected
                        }

                        MouseArea {
                            anchors.fill: parent
                            enabled: repeatSetting.repeatType === RepeatSettingViewModel.RepeatKind.custom
                            onClicked: repeatSetting.handleWeekday(chip.index)
                        }

                        KeyboardAction {
                            enabled: repeatSetting.repeatType === RepeatSettingViewModel.RepeatKind.custom
                            name: weekdayLabel.text
                            Accessible.role: Accessible.CheckBox
                            Accessible.checkable: true
                            Accessible.checked: chip.isSelected
                            onActivated: repeatSetting.handleWeekday(chip.index)
                        }
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: design.endDateTop
        }
    }

    Spring {
        id: endDatePresence
        to: repeatSetting.repeatType === RepeatSettingViewModel.RepeatKind.none ? 0 : 1
        response: design.springResponse
        dampingFraction: design.springDamping
    }

    // Stands 20 points above the bottom inset; slides in from below the screen's edge.
    Item {
        id: endDateRow
        objectName: "endDateRow"

        readonly property real restY: content.height - SafeArea.bottom - design.endDateBottom - height

        x: design.commonHorizontal
        y: restY + (1 - endDatePresence.value) * (content.height - restY)
        width: content.width
        height: endDateTitle.height + 2 * design.endDateTitleVertical
        visible: endDatePresence.value > 0

        Rectangle {
            anchors.fill: parent
            radius: design.endDateRadius
            color: design.endDateColor
        }

        Text {
            id: endDateTitle
            objectName: "endDateTitle"
            x: design.endDateTitleLeading
            anchors.verticalCenter: parent.verticalCenter
            text: Localization.localized("set_repeat_endtime")
            color: design.endDateTitleTextColor
            font.pixelSize: design.endDateTitleFontSize
            maximumLineCount: 1
        }

        Text {
            objectName: "endDateText"
            anchors.right: arrow.left
            anchors.rightMargin: design.endDateArrowLeading
            anchors.verticalCenter: parent.verticalCenter
            text: repeatSetting.endDateText
            color: design.endDateDescriptionTextColor
            font.pixelSize: design.endDateDescriptionFontSize
            maximumLineCount: 1
        }

        Image {
            id: arrow
            anchors.right: parent.right
            anchors.rightMargin: design.endDateArrowTrailing
            anchors.verticalCenter: parent.verticalCenter
            width: design.arrow.width
            height: design.arrow.height
            sourceSize.width: design.arrow.width
            sourceSize.height: design.arrow.height
            source: Localization.image(design.arrowImage)
        }

        OverlayActionTapHandler {
            id: endDateHandler
            enabled: endDatePresence.to > 0
            onTriggered: repeatSetting.presentEndDatePicker()
        }

        KeyboardAction {
            enabled: endDatePresence.to > 0
            name: endDateTitle.text
            Accessible.description: repeatSetting.endDateText
            onActivated: endDateHandler.act()
        }
    }
}
