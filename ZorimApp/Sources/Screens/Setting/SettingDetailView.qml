pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZorimApp

// A page pushed from the settings screen: the bar with a back button and the title over
// the caller's content (its children), which scrolls under the fixed bar. The back button
// pops the page; the keys start there.
FocusScope {
    id: root

    required property string title
    // The content's items.
    default property alias contentView: content.data

    QtObject {
        id: design
        readonly property real close: 40
        readonly property string backImage: "btnBack"
        readonly property color background: Colors.white
    }

    Rectangle {
        anchors.fill: parent
        color: design.background
    }

    SettingNavigationView {
        id: bar
        width: root.width
        title: root.title
        leftView: Image {
            objectName: "backButton"
            width: design.close
            height: design.close
            sourceSize.width: design.close
            sourceSize.height: design.close
            fillMode: Image.Stretch
            source: Localization.image(design.backImage)

            OverlayTapHandler {
                onTapped: root.StackView.view.pop()
            }

            KeyboardAction {
                focus: true
                name: Localization.localized("accessibility_setting_back")
                onActivated: root.StackView.view.pop()
            }
        }
        rightView: Item {
            implicitWidth: design.close
            implicitHeight: design.close
        }
    }

    Flickable {
        objectName: "detailContent"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: root.width
        clip: true
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollIndicator.vertical: ScrollIndicator {}

        Item {
            id: content
            width: parent.width
            height: childrenRect.height
        }
    }
}
