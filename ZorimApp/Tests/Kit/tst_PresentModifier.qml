import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    property bool sheetShowing: false
    property bool popupShowing: false

    PresentModifier {
        id: sheet
        anchors.fill: parent
        presentType: PresentModifier.PresentType.BottomSheet
        isShowing: root.sheetShowing
        onDismissRequested: root.sheetShowing = false
        builder: Component {
            Rectangle {
                implicitHeight: 500
                color: "white"
            }
        }
    }

    PresentModifier {
        id: popup
        anchors.fill: parent
        presentType: PresentModifier.PresentType.Popup
        needsDismissOnBackgroundTap: true
        isShowing: root.popupShowing
        onDismissRequested: root.popupShowing = false
        builder: Component {
            Rectangle {
                implicitHeight: 100
                color: "white"
            }
        }
    }

    TestCase {
        name: "PresentModifier"
        when: windowShown

        function init() {
            root.sheetShowing = false
            root.popupShowing = false
            tryVerify(() => sheet.contentItem === null && popup.contentItem === null, 3000)
        }

        function test_caseChoosesTheContainer() {
            root.sheetShowing = true
            root.popupShowing = true
            tryVerify(() => sheet.contentItem !== null && popup.contentItem !== null, 3000)
            tryVerify(() => Math.abs(sheet.contentItem.mapToItem(root, 0, 0).y - (root.height - 500)) < 0.01, 3000)
            compare(popup.contentItem.width, 375 - 54)
        }

        function test_laterOverlayLiesAbove() {
            root.sheetShowing = true
            root.popupShowing = true
            tryVerify(() => sheet.contentItem !== null && popup.contentItem !== null, 3000)
            // A point on the sheet, outside the popup's card, lies under the popup's dimming layer.
            mouseClick(root, 195, root.height - 50)
            compare(root.popupShowing, false)
            compare(root.sheetShowing, true)
        }
    }
}
