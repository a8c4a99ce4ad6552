pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZorimApp

// The strip at the top of the settings list: the feedback mail, social profile and FAQ
// buttons, a third of the width each, over a thin line.
Item {
    id: root

    required property SettingViewModel viewModel

    implicitHeight: column.implicitHeight

    QtObject {
        id: design
        readonly property real titleFontSize: 14
        readonly property color titleTextColor: Colors.gray900
        readonly property real itemHeight: 100
        readonly property real image: 26
        readonly property real titleTop: 7
        readonly property color devider: Colors.gray300
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            Repeater {
                model: [
                    { "name": "qna", "key": "setting_header_qna", "image": "icSetGuide" },
                    { "name": "insta", "key": "setting_header_insta", "image": "icSetInsta" },
                    { "name": "faq", "key": "setting_header_faq", "image": "icSetFAQ" }
                ]

                Item {
                    id: cell

                    // A script list's entry: Qt 6.4 compiles no read of its fields.
                    required property var modelData

                    function act() {
                        switch (cell.modelData.name) { // qmllint disable compiler
                        case "qna":
                            root.viewModel.showMailView()
                            break
                        case "insta":
                            root.viewModel.showInstagram()
                            break
                        default:
                            root.viewModel.showFaq()
                        }
                    }

                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: design.itemHeight

                    // Only the icon and title take the tap.
                    KeyboardAction {
                        anchors.fill: label
                        name: cellTitle.text
                        onActivated: cell.act()
                    }

                    Column {
                        id: label
                        objectName: cell.modelData.name + "Button" // qmllint disable compiler
                        anchors.centerIn: parent
                        width: parent.width
                        spacing: design.titleTop

                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: design.image
                            height: design.image
                            sourceSize.width: design.image
                            sourceSize.height: design.image
                            source: Localization.image(cell.modelData.image) // qmllint disable compiler
                        }

                        Text {
                            id: cellTitle
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Localization.localized(cell.modelData.key) // qmllint disable compiler
                            color: design.titleTextColor
                            font.pixelSize: design.titleFontSize
                            font.bold: true
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }

                        OverlayTapHandler {
                            onTapped: cell.act()
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: design.devider
        }
    }
}
