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
        readonly property color divider: Colors.gray300
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            Repeater {
                model: ListModel {
                    ListElement { name: "qna"; key: "setting_header_qna"; image: "icSetGuide" }
                    ListElement { name: "insta"; key: "setting_header_insta"; image: "icSetInsta" }
                    ListElement { name: "faq"; key: "setting_header_faq"; image: "icSetFAQ" }
                }

                Item {
                    id: cell

                    required property string name
                    required property string key
                    required property string image

                    function act() {
                        switch (cell.name) {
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
                        objectName: cell.name + "Button"
                        anchors.centerIn: parent
                        width: parent.width
                        spacing: design.titleTop

                        Image {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: design.image
                            height: design.image
                            sourceSize.width: design.image
                            sourceSize.height: design.image
                            source: Localization.image(cell.image)
                        }

                        Text {
                            id: cellTitle
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: Localization.localized(cell.key)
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
            color: design.divider
        }
    }
}
