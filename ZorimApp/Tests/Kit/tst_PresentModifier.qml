import QtQuick
import QtTest
import ZorimApp

Item {
    id: root
    width: 390
    height: 844

    property bool sheetShowing: false
    property bool popupShowing: false
    // What the overlays' actions did, in order.
    property var acted: []
    property int wheelsBehind: 0

    // Builds the sheet's content anew once the tap is over, as a presenter showing another
    // screen in it does.
    function replaceSheet() {
        root.acted = root.acted.concat(["replace"])
        Qt.callLater(() => {
            sheet.builder = null
            sheet.builder = sheetContent
        })
    }

    // The page under the overlays, which must not see their wheel turns.
    MouseArea {
        anchors.fill: parent
        onWheel: wheel => root.wheelsBehind += 1
    }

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
        builder: sheetContent
    }

    // A sheet whose actions keep it open: one replaces it, one opens the popup over it.
    Component {
        id: sheetContent
        Rectangle {
            objectName: "sheetContent"
            implicitHeight: 500
            color: "white"

            Rectangle {
                objectName: "replaceButton"
                width: 100
                height: 50
                OverlayActionTapHandler {
                    onTriggered: root.replaceSheet()
                }
            }

            Rectangle {
                objectName: "popupButton"
                x: 200
                width: 100
                height: 50
                OverlayActionTapHandler {
                    onTriggered: {
                        root.acted = root.acted.concat(["popup"])
                        root.popupShowing = true
                    }
                }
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

                Keys.onReturnPressed: confirm.act()

                Rectangle {
                    objectName: "confirmButton"
                    width: 100
                    height: 50
                    OverlayActionTapHandler {
                        id: confirm
                        onTriggered: root.acted = root.acted.concat(["confirm"])
                    }
                }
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
            root.acted = []
            root.wheelsBehind = 0
            popup.needsDismissOnBackgroundTap = true
        }

        function showSheet() {
            root.sheetShowing = true
            tryVerify(() => sheet.contentItem !== null
                      && Math.abs(sheet.contentItem.mapToItem(root, 0, 0).y - (root.height - 500)) < 0.5, 3000)
            return sheet.contentItem
        }

        function showPopup() {
            root.popupShowing = true
            tryVerify(() => popup.contentItem !== null && popup.contentItem.parent.scale === 1, 3000)
            return popup.contentItem
        }

        function tap(item, clicks) {
            for (let i = 0; i < clicks; ++i)
                mouseClick(item)
        }

        function test_aWheelTurnInsideAnOverlayStopsThere_data() {
            return [
                { tag: "sheet's backdrop", overlay: "sheet", x: 195, y: 100 },
                { tag: "sheet", overlay: "sheet", x: 195, y: 844 - 250 },
                { tag: "popup's dimming layer", overlay: "popup", x: 195, y: 100 },
                { tag: "popup's card", overlay: "popup", x: 195, y: 422 },
            ]
        }

        function test_aWheelTurnInsideAnOverlayStopsThere(data) {
            mouseWheel(root, data.x, data.y, 0, -120)
            compare(root.wheelsBehind, 1, "the page behind takes wheel turns while nothing covers it")
            if (data.overlay === "sheet")
                showSheet()
            else
                showPopup()
            mouseWheel(root, data.x, data.y, 0, -120)
            mouseWheel(root, data.x, data.y, 0, 120)
            compare(root.wheelsBehind, 1)
        }

        // However fast the clicks come, an action acts once until its overlay shows again.
        function test_anActionTakesOneTapUntilItsOverlayShowsAgain_data() {
            return [
                { tag: "double click", clicks: 0 },
                { tag: "triple click", clicks: 1 },
                { tag: "two clicks", clicks: 2 },
            ]
        }

        function test_anActionTakesOneTapUntilItsOverlayShowsAgain(data) {
            const card = showPopup()
            const button = findChild(card, "confirmButton")
            if (data.clicks === 0 || data.clicks === 1)
                mouseDoubleClickSequence(button)
            tap(button, data.clicks)
            compare(root.acted, ["confirm"])
            keyClick(Qt.Key_Return)
            compare(root.acted, ["confirm"])

            root.popupShowing = false
            tryVerify(() => popup.contentItem === null, 3000)
            mouseClick(findChild(showPopup(), "confirmButton"))
            compare(root.acted, ["confirm", "confirm"])
        }

        // What replaces the content, or what closed over it, gives its actions their taps back.
        function test_anOverlayActsAgainOnceItShowsOtherContentOrIsTopmostAgain() {
            let content = showSheet()
            mouseDoubleClickSequence(findChild(content, "replaceButton"))
            compare(root.acted, ["replace"])
            tryVerify(() => sheet.contentItem !== content)
            content = sheet.contentItem
            mouseClick(findChild(content, "replaceButton"))
            compare(root.acted, ["replace", "replace"])
            tryVerify(() => sheet.contentItem !== content)
            content = sheet.contentItem
            compare(root.sheetShowing, true)

            mouseClick(findChild(content, "popupButton"))
            compare(root.acted, ["replace", "replace", "popup"])
            showPopup()
            keyClick(Qt.Key_Escape)
            compare(root.popupShowing, false)
            verify(sheet.activeFocus)
            tryVerify(() => popup.contentItem === null, 3000)
            mouseClick(findChild(content, "popupButton"))
            compare(root.acted, ["replace", "replace", "popup", "popup"])
        }

        // Escape closes the topmost overlay as a tap outside does; Return is the content's.
        function test_escapeClosesTheTopmostOverlay() {
            showSheet()
            showPopup()
            keyClick(Qt.Key_Escape)
            compare(root.popupShowing, false)
            compare(root.sheetShowing, true)
            keyClick(Qt.Key_Escape)
            compare(root.sheetShowing, false)
            compare(root.acted, [])
        }

        function test_returnGoesToThePopupsContent() {
            showPopup()
            keyClick(Qt.Key_Return)
            compare(root.acted, ["confirm"])
        }

        function test_escapeLeavesAPopupThatATapOutsideLeaves() {
            popup.needsDismissOnBackgroundTap = false
            showPopup()
            mouseClick(root, 195, 100)
            keyClick(Qt.Key_Escape)
            compare(root.popupShowing, true)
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
