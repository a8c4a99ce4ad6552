pragma ComponentBehavior: Bound
import QtQuick
import ZorimApp

// The band under the title bar: the month in view, and how many of its to-dos are done as
// a 50 x 6 capsule (green for the done share) and as a count.
Rectangle {
    id: root

    required property string monthTitle
    required property string countText
    required property int doneCount
    required property int totalCount

    implicitWidth: 390
    implicitHeight: month.implicitHeight + 2 * design.contentVertical
    color: design.container

    QtObject {
        id: design
        readonly property real fontSize: 15
        readonly property color textColor: Colors.gray900
        readonly property real contentVertical: 10.5
        readonly property real contentLeading: 14
        readonly property real contentTrailing: 26
        readonly property real countLeading: 10
        readonly property size progress: Qt.size(50, 6)
        readonly property color container: Colors.gray100
        readonly property color doneProgress: Colors.zorimGreen
        readonly property color remainProgress: Colors.gray400
        readonly property string progressCount: "a11y_timeline_progress"
    }

    Text {
        id: month
        objectName: "monthTitle"
        x: design.contentLeading
        anchors.verticalCenter: parent.verticalCenter
        text: root.monthTitle
        font.pixelSize: design.fontSize
        font.bold: true
        color: design.textColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Read as one text, the counts in words.
    Row {
        anchors.right: parent.right
        anchors.rightMargin: design.contentTrailing
        anchors.verticalCenter: parent.verticalCenter
        spacing: design.countLeading
        Accessible.role: Accessible.StaticText
        Accessible.name: Localization.localizedFormat(design.progressCount, [root.doneCount, root.totalCount])

        // A grey capsule with a green one cut to the done width: no masks on the software
        // renderer.
        Rectangle {
            objectName: "progressBar"
            visible: root.totalCount > 0
            anchors.verticalCenter: parent.verticalCenter
            width: design.progress.width
            height: design.progress.height
            radius: height / 2
            color: design.remainProgress

            Item {
                objectName: "doneProgress"
                width: root.totalCount > 0 ? design.progress.width * root.doneCount / root.totalCount : 0
                height: parent.height
                clip: true

                Rectangle {
                    width: design.progress.width
                    height: design.progress.height
                    radius: height / 2
                    color: design.doneProgress
                }
            }
        }

        Text {
            objectName: "count"
            anchors.verticalCenter: parent.verticalCenter
            text: root.countText
            font.pixelSize: design.fontSize
            color: design.textColor
        }
    }
}
