pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// The legacy notice, the panel of the home screen's bottom sheet: a drag handle, a title, a
// description and a button that asks for the outside web form (emailTapped()), which has the
// keyboard. It never closes itself; the sheet does, on Escape too.
Item {
    id: root

    signal emailTapped()

    implicitHeight: column.implicitHeight
    // Its presenter is the dialog, named by this name.
    Accessible.role: Accessible.Pane
    Accessible.name: Localization.localized(viewStrings.title)

    QtObject {
        id: viewStrings
        readonly property string title: "legacy_sheet_title"
        readonly property string emailDescription: "legacy_sheet_email_description"
        readonly property string emailButton: "legacy_sheet_email_button"
    }

    QtObject {
        id: design
        readonly property real titleFontSize: 22
        readonly property color titleTextColor: Colors.gray900
        readonly property real descriptionFontSize: 16
        readonly property color descriptionTextColor: Colors.gray900
        readonly property real buttonFontSize: 18
        readonly property color buttonTextColor: Colors.white
        readonly property real letterSpace: -0.3
        readonly property color emailButton: Colors.vembaBlue
        readonly property color container: Colors.white
        readonly property color handler: Colors.gray400
        readonly property size handlerSize: Qt.size(50, 6)
        readonly property real buttonRadius: 6
        readonly property real containerRadius: 15
        readonly property real commonHorizontal: 20
        readonly property real handlerTop: 12
        readonly property real titleTop: 22
        readonly property real emailDescriptionTop: 30
        readonly property real emailButtonTop: 16
        readonly property real emailButtonBottom: 53
        readonly property real buttonTitleVertical: 14
    }

    RoundedCorners {
        anchors.fill: parent
        radius: design.containerRadius
        corners: RoundedCorners.TopLeftCorner | RoundedCorners.TopRightCorner
        color: design.container
    }

    ColumnLayout {
        id: column
        x: design.commonHorizontal
        width: root.width - 2 * design.commonHorizontal
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: design.handlerTop
            Layout.preferredWidth: design.handlerSize.width
            Layout.preferredHeight: design.handlerSize.height
            radius: height / 2
            color: design.handler
        }

        Text {
            objectName: "title"
            Layout.fillWidth: true
            Layout.topMargin: design.titleTop
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Localization.localized(viewStrings.title)
            color: design.titleTextColor
            font.pixelSize: design.titleFontSize
            font.bold: true
            font.letterSpacing: design.letterSpace
        }

        Text {
            objectName: "description"
            Layout.fillWidth: true
            Layout.topMargin: design.emailDescriptionTop
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: Localization.localized(viewStrings.emailDescription)
            color: design.descriptionTextColor
            font.pixelSize: design.descriptionFontSize
            font.letterSpacing: design.letterSpace
        }

        Rectangle {
            objectName: "emailButton"
            Layout.fillWidth: true
            Layout.topMargin: design.emailButtonTop
            Layout.bottomMargin: design.emailButtonBottom
            implicitHeight: buttonTitle.implicitHeight + 2 * design.buttonTitleVertical
            radius: design.buttonRadius
            color: design.emailButton

            Text {
                id: buttonTitle
                anchors.centerIn: parent
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Localization.localized(viewStrings.emailButton)
                color: design.buttonTextColor
                font.pixelSize: design.buttonFontSize
                font.bold: true
                font.letterSpacing: design.letterSpace
            }

            TapHandler {
                onTapped: root.emailTapped()
            }

            KeyboardAction {
                focus: true
                name: buttonTitle.text
                onActivated: root.emailTapped()
            }
        }
    }
}
