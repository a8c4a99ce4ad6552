pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The wheel popup card: Cancel, the title and Complete over a wheel date picker, and what the
// popup lays below (`footer`), on a white card. A card with a `minuteInterval` sets the
// process-wide step of the minute columns to it before its wheel is made. Complete reports
// the wheel's value; so does Return.
Rectangle {
    id: root

    required property date startDate
    property int components: WheelDate.Components.dateAndTime
    // The first day the wheel offers; an invalid date sets no bound.
    property date minimumDate: new Date(NaN)
    // 0 leaves the process-wide step as it is.
    property int minuteInterval: 0
    property string title
    property string cancelText: Localization.localized("popup_cancel")
    property string completeText: Localization.localized("popup_complete")
    // Laid below the wheel, each as wide as the card; none by default.
    property alias footer: footerSlot.data
    readonly property date date: wheel.item ? (wheel.item as WheelDatePicker).date : root.startDate

    signal cancelTapped()
    signal completeTapped(date date)

    implicitWidth: 336
    implicitHeight: content.implicitHeight
    color: Colors.white
    radius: 8

    Keys.onReturnPressed: completeAction.act()
    Keys.onEnterPressed: completeAction.act()
    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: root.title

    QtObject {
        id: design
        readonly property real titleFontSize: 16
        readonly property real buttonFontSize: 15
        readonly property color textColor: Colors.gray900
        readonly property real titleEdgePadding: 17
    }

    // The wheel is made with the step and the start value as they are now; it follows
    // neither afterwards.
    Component.onCompleted: {
        if (root.minuteInterval > 0)
            DatePickerAppearance.minuteInterval = root.minuteInterval
        wheel.setSource(Qt.resolvedUrl("WheelDatePicker.qml"),
                        {"startDate": root.startDate, "components": root.components,
                         "minimumDate": root.minimumDate})
    }

    Column {
        id: content
        width: root.width

        Item {
            width: parent.width
            height: titleText.implicitHeight + 2 * design.titleEdgePadding

            // Each button is an item around its text: a Text passes a press on to the items
            // under it, which would take the tap over.
            KeyboardAction {
                objectName: "cancelButton"
                x: design.titleEdgePadding
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: cancelLabel.implicitWidth
                implicitHeight: cancelLabel.implicitHeight
                name: cancelLabel.text
                onActivated: cancelAction.act()

                Text {
                    id: cancelLabel
                    text: root.cancelText
                    color: design.textColor
                    font.pixelSize: design.buttonFontSize
                    font.bold: true
                }

                OverlayActionTapHandler {
                    id: cancelAction
                    onTriggered: root.cancelTapped()
                }
            }

            Text {
                id: titleText
                objectName: "title"
                anchors.centerIn: parent
                text: root.title
                color: design.textColor
                font.pixelSize: design.titleFontSize
                font.bold: true
            }

            KeyboardAction {
                objectName: "completeButton"
                anchors.right: parent.right
                anchors.rightMargin: design.titleEdgePadding
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: completeLabel.implicitWidth
                implicitHeight: completeLabel.implicitHeight
                name: completeLabel.text
                onActivated: completeAction.act()

                Text {
                    id: completeLabel
                    text: root.completeText
                    color: design.textColor
                    font.pixelSize: design.buttonFontSize
                    font.bold: true
                }

                OverlayActionTapHandler {
                    id: completeAction
                    onTriggered: root.completeTapped(root.date)
                }
            }
        }

        // Focused with the card, so Up and Down turn the first column at once.
        Loader {
            id: wheel
            objectName: "wheel"
            width: parent.width
            focus: true
        }

        Column {
            id: footerSlot
            width: parent.width
        }
    }
}
