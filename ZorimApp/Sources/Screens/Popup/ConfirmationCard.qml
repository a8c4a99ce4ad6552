pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// The confirmation card of the popups that ask before they act: what the popup lays on top
// (`header`), a title, a text, what the popup lays between (`middle`), and a cancel and a
// confirm button sharing the row equally whatever their labels, or the confirm button alone
// across it. Long texts wrap and the card grows with them. Its width is the popup container's.
// The popups' tap handlers grab their taps, so that the page under the popup never sees them.
// The card opens with the keyboard on its default button: the cancel button where the confirm
// button destroys (`isDestructive`), else the confirm button. Return takes the action of the
// button the keyboard is on, else the default one's. A screen reader announces it as a dialog
// named by its title (its presenter's), with its text.
Rectangle {
    id: root

    property string title
    property string description
    property string cancelText
    property string confirmText
    property color confirmColor: Colors.vembaRed
    property bool showsCancel: true
    // The confirm button's action cannot be undone: the keys start on cancel, and Return
    // cancels unless the keyboard was taken to confirm.
    property bool isDestructive: false
    // Laid above the title, each as wide as the card; none by default.
    property alias header: headerSlot.data
    property real titleTop: 30
    // Laid between the text and the buttons, each as wide as the card; none by default.
    property alias middle: middleSlot.data
    property real buttonsTop: 30

    signal cancelTapped()
    signal confirmTapped()

    // A button's share of the row, known before the row is laid out: the row keeps the heights
    // its buttons had when first measured, so a label wrapped at a passing narrower width
    // would leave its button, and the card, that tall.
    readonly property real buttonWidth: showsCancel
        ? (width - 2 * design.buttonsHorizontal - design.buttonsSpace) / 2
        : width - 2 * design.buttonsHorizontal

    implicitWidth: 336
    implicitHeight: column.implicitHeight
    color: Colors.white
    radius: 8

    Keys.onReturnPressed: viewState.defaultButton.act()
    Keys.onEnterPressed: viewState.defaultButton.act()
    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: root.title

    QtObject {
        id: design
        readonly property real titleFontSize: 20
        readonly property color titleTextColor: Colors.gray900
        readonly property real descriptionFontSize: 15
        readonly property color descriptionTextColor: Colors.gray800
        readonly property real buttonFontSize: 16
        readonly property color cancelTextColor: Colors.gray800
        readonly property color confirmTextColor: Colors.white
        readonly property real titleHorizontal: 40
        readonly property real descriptionTop: 20
        readonly property real descriptionHorizontal: 20
        readonly property real buttonsHorizontal: 20
        readonly property real buttonsBottom: 20
        readonly property real buttonsSpace: 10
        readonly property real buttonTitleVertical: 16
        readonly property color cancelBackground: Colors.gray200
        readonly property real buttonRadius: 6
    }

    QtObject {
        id: viewState
        readonly property CardButton defaultButton: root.isDestructive && root.showsCancel ? cancelButton : confirmButton
    }

    // A Tab stop that Space and Return press, named by its label.
    component CardButton: Rectangle {
        id: button

        property alias text: label.text
        property alias textColor: label.color
        signal tapped()

        function act() {
            action.act()
        }

        // Equal shares of the row: the same preferred width for both, however long the label.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: label.implicitHeight + 2 * design.buttonTitleVertical
        radius: design.buttonRadius
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        Accessible.focusable: true
        Accessible.ignored: PresentCover.covers(button)
        Accessible.onPressAction: button.act()
        Keys.onSpacePressed: button.act()
        Keys.onReturnPressed: button.act()
        Keys.onEnterPressed: button.act()

        Text {
            id: label
            anchors.centerIn: parent
            width: root.buttonWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: design.buttonFontSize
            font.bold: true
        }

        OverlayActionTapHandler {
            id: action
            onTriggered: button.tapped()
        }

        FocusMark {}
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        ColumnLayout {
            id: headerSlot
            Layout.fillWidth: true
            spacing: 0
        }

        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.topMargin: root.titleTop
            Layout.leftMargin: design.titleHorizontal
            Layout.rightMargin: design.titleHorizontal
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.title
            color: design.titleTextColor
            font.pixelSize: design.titleFontSize
            font.bold: true
        }

        Text {
            objectName: "description"
            Layout.fillWidth: true
            Layout.topMargin: design.descriptionTop
            Layout.leftMargin: design.descriptionHorizontal
            Layout.rightMargin: design.descriptionHorizontal
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.description
            color: design.descriptionTextColor
            font.pixelSize: design.descriptionFontSize
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: text.length === 0
        }

        ColumnLayout {
            id: middleSlot
            Layout.fillWidth: true
            spacing: 0
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: root.buttonsTop
            Layout.leftMargin: design.buttonsHorizontal
            Layout.rightMargin: design.buttonsHorizontal
            Layout.bottomMargin: design.buttonsBottom
            spacing: design.buttonsSpace

            CardButton {
                id: cancelButton
                objectName: "cancelButton"
                visible: root.showsCancel
                // The presenter gives the keys to the popup; they go on to this button.
                focus: viewState.defaultButton === cancelButton
                text: root.cancelText
                textColor: design.cancelTextColor
                color: design.cancelBackground
                onTapped: root.cancelTapped()
            }

            CardButton {
                id: confirmButton
                objectName: "confirmButton"
                focus: viewState.defaultButton === confirmButton
                text: root.confirmText
                textColor: design.confirmTextColor
                color: root.confirmColor
                onTapped: root.confirmTapped()
            }
        }
    }
}
