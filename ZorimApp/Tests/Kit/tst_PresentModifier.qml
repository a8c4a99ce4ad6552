import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    property bool sheetShowing: false
    property bool popupShowing: false

    // A text field under the overlays, as the to-do page's writer lies under the home's popups.
    TextInput {
        id: field
        width: parent.width
        height: 40
    }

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
            field.text = ""
            field.visible = true
        }

        function test_keysNeverReachAFieldUnderTheOverlay_data() {
            return [
                { tag: "popup", overlay: "popupShowing" },
                { tag: "sheet", overlay: "sheetShowing" },
            ]
        }

        function test_keysNeverReachAFieldUnderTheOverlay(data) {
            field.forceActiveFocus()
            root[data.overlay] = true
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_Return)
            compare(field.text, "")
            root[data.overlay] = false
            verify(field.activeFocus)
            keyClick(Qt.Key_B)
            compare(field.text, "b")
        }

        function test_keysGoNowhereOnceTheirFieldLeftTheScreen() {
            field.forceActiveFocus()
            root.popupShowing = true
            field.visible = false
            root.popupShowing = false
            field.visible = true
            verify(!field.activeFocus)
            keyClick(Qt.Key_C)
            compare(field.text, "")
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
