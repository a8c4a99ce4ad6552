import QtQuick
import QtQuick.Controls
import QtTest
import Qt.labs.folderlistmodel
import ZorimApp
import "../../Popup/qml" as Popup
import "../../../Common/qml" as Common

Item {
    id: root
    width: 390
    height: 844

    Component {
        id: settingComponent
        SettingView {
            width: 390
            height: 844
            zorimState: testSupport.zorimState
            coreData: testSupport.coreData
        }
    }

    // What the screen asks the home screen to show.
    SignalSpy {
        id: presented
        target: testSupport.zorimState.control
        signalName: "present"
    }

    Component {
        id: reviewPopup
        AppReviewPopupView {
            width: 336
        }
    }

    SignalSpy {
        id: dismissed
        signalName: "dismissRequested"
    }

    Component {
        id: buttonBoxComponent
        DialogButtonBox {
            standardButtons: DialogButtonBox.Save | DialogButtonBox.Cancel
        }
    }

    Common.TextFit {
        id: textFit
    }

    Common.Contrast {
        id: contrast
    }

    // The test runner's own window is not drawn offscreen.
    Window {
        id: bannerStage
        width: 390
        height: 200
        color: "white"
        visible: true
    }

    Component {
        id: bannerComponent
        SettingBannerView {
            image: Localization.imageNamedByLanguage("imgVembabanner")
        }
    }

    Popup.WheelDriver {
        id: driver
        test: testCase
    }

    Common.TabWalk {
        id: tabs
        test: testCase
        window: root
    }

    TestCase {
        id: testCase
        name: "SettingView"
        when: windowShown

        function createSetting() {
            const setting = createTemporaryObject(settingComponent, root)
            verify(setting)
            waitForRendering(setting)
            return setting
        }

        function rowSwitch(setting, flag) {
            return findChild(findChild(setting, flag + "Row"), "switch")
        }

        // The brief time box opens the popup; it is on screen once it stopped growing.
        function openBriefPopup(setting) {
            const box = findChild(setting, "briefTimeBox")
            tryCompare(box.parent, "height", box.height)
            mouseClick(box)
            const presentation = findChild(setting, "briefPopupPresentation")
            verify(presentation.isShowing)
            tryVerify(() => presentation.contentItem !== null && presentation.contentItem.parent.opacity === 1)
            waitForRendering(presentation.contentItem)
            return presentation.contentItem
        }

        // Thirty pending briefs, every one at `time`.
        function briefsAllAt(time) {
            const times = testSupport.pendingBriefTimes()
            return times.length === 30 && times.every(each => each === time)
        }

        // The backup page, pushed by a tap on its row, saving into a folder of the test's own.
        function openBackupPage(setting, folder) {
            const navigation = findChild(setting, "settingNavigation")
            // The row lies under the banner until the list is scrolled to its end.
            const list = findChild(setting, "settingList")
            mouseDrag(list, list.width / 2, list.height - 150, 0, -400)
            tryVerify(() => !list.moving)
            mouseClick(findChild(setting, "backupRow"))
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            const page = findChild(navigation.currentItem, "backupView")
            page.exportFolder = folder
            return page
        }

        // The window the page's save dialog is drawn in.
        function saveWindow(page) {
            return findChild(page, "saveWindow")
        }

        // The save dialog's name field, once the dialog has read its folder (which sets the
        // name again), with the keys and its text selected.
        function selectedNameField(page) {
            const list = dialogItem(page, "fileDialogListView")
            tryCompare(list.model, "status", FolderListModel.Ready)
            const name = dialogItem(page, "fileNameTextField")
            mouseClick(name)
            tryVerify(() => name.activeFocus)
            keyClick(Qt.Key_A, Qt.ControlModifier)
            compare(name.selectedText, name.text)
            return name
        }

        // A shown item of the save dialog, drawn in its window.
        function dialogItem(page, name) {
            let found = null
            tryVerify(() => {
                found = findChild(saveWindow(page), name)
                return found !== null && found.visible && found.width > 0
            }, 5000, name)
            return found
        }

        // A shown item of the save dialog that matches.
        function dialogItemWhere(page, matches) {
            function search(item) {
                if (item.visible && matches(item))
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = search(item.children[i])
                    if (found)
                        return found
                }
                return null
            }
            let found = null
            tryVerify(() => (found = search(saveWindow(page).contentItem.Overlay.overlay)) !== null, 5000)
            return found
        }

        // A shown button of the save dialog, found by its words: it has words and repeats while
        // held.
        function dialogButton(page, text) {
            return dialogItemWhere(page, item => item.autoRepeat !== undefined && item.text === text)
        }

        // The question whether to replace a file, once it shows over the app's window with the
        // keys on its button that keeps the file.
        function replaceQuestion(page) {
            const question = findChild(page, "replaceQuestion")
            tryVerify(() => question.opened && findChild(question.contentItem, "cancelButton").activeFocus)
            return question.contentItem
        }

        function init() {
            testSupport.preferLanguage("en")
            testSupport.storeSetting("shouldBriefAlarm", false)
            testSupport.storeSetting("shouldShowBanner", true)
            testSupport.useDesktop(false, true)
        }

        function test_eachSwitchStoresItsSettingAtOnce_data() {
            return [
                { tag: "first weekday", flag: "needsStartWithMonday", key: "shouldStartWithMonday", mirror: "startWithMonday" },
                { tag: "completed to the end", flag: "needsReorderCompleteTodoToLast", key: "shouldReorderCompleteTodoToLast", mirror: "reorderCompleteTodo" },
                { tag: "red days", flag: "needsFillRedColorLastTodo", key: "shouldFillRedColorLastTodo", mirror: "fillRedLastTodo" },
                { tag: "someday on top", flag: "needsPinSomedayTodoToTopSide", key: "shouldPinSomedayTodoToTopSide", mirror: "pinSomedayTodo" },
                { tag: "badge", flag: "needsShowCountBadge", key: "shouldShowCountBadge", mirror: "needsShowCountBadge" }
            ]
        }
        function test_eachSwitchStoresItsSettingAtOnce(data) {
            testSupport.storeSetting(data.key, true)
            const setting = createSetting()
            const toggle = rowSwitch(setting, data.flag)
            verify(toggle.checked)
            const reloads = testSupport.reloadCount

            mouseClick(toggle)
            verify(!toggle.checked)
            verify(!setting.viewModel[data.flag])
            verify(!testSupport.storedSetting(data.key))
            verify(!testSupport.zorimState.userDefaults[data.mirror])
            mouseClick(toggle)
            verify(testSupport.storedSetting(data.key))
            verify(testSupport.zorimState.userDefaults[data.mirror])
            compare(testSupport.reloadCount, reloads)
        }

        // A switch row flips from anywhere on its line, not only from its switch.
        function test_aSwitchRowFlipsFromAnywhereOnItsLine_data() {
            return [
                { tag: "title", share: 0.2 },
                { tag: "middle", share: 0.6 },
            ]
        }

        function test_aSwitchRowFlipsFromAnywhereOnItsLine(data) {
            testSupport.storeSetting("shouldStartWithMonday", true)
            const setting = createSetting()
            // Near the top edge of the row, above its icon and title.
            const row = findChild(setting, "needsStartWithMondayRow")
            mouseClick(row, row.width * data.share, 4)
            verify(!rowSwitch(setting, "needsStartWithMonday").checked)
            verify(!testSupport.storedSetting("shouldStartWithMonday"))
        }

        // Escape closes the brief popup over the screen, then goes back from a pushed page or
        // asks to close the screen.
        function test_escapeClosesThePopupThenTheScreen() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            const setting = createSetting()
            setting.forceActiveFocus()
            dismissed.target = setting
            dismissed.clear()
            openBriefPopup(setting)
            const presentation = findChild(setting, "briefPopupPresentation")
            keyClick(Qt.Key_Escape)
            verify(!presentation.isShowing)
            compare(dismissed.count, 0)
            keyClick(Qt.Key_Escape)
            compare(dismissed.count, 1)
        }

        // A wheel turn on the brief popup leaves the list under it where it was.
        function test_aWheelTurnOnThePopupStaysThere() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            const setting = createSetting()
            const list = findChild(setting, "settingList")
            verify(list.contentHeight + list.bottomMargin > list.height, "the list can scroll")
            openBriefPopup(setting)
            const point = list.mapToItem(root, list.width / 2, 40)
            mouseWheel(root, point.x, point.y, 0, -120)
            compare(list.contentY, 0)
            verify(!list.moving)
        }

        function test_theBadgeSwitchSetsTheNextBadge() {
            testSupport.storeSetting("shouldShowCountBadge", true)
            testSupport.saveToday("open today")
            const setting = createSetting()
            compare(testSupport.badgeAfterUpdate(), 1)
            mouseClick(rowSwitch(setting, "needsShowCountBadge"))
            compare(testSupport.badgeAfterUpdate(), 0)
            mouseClick(rowSwitch(setting, "needsShowCountBadge"))
            compare(testSupport.badgeAfterUpdate(), 1)
        }

        function test_cloudSyncReloadsTheStoreOncePerFlip() {
            testSupport.storeSetting("shouldUseICloudSync", true)
            const setting = createSetting()
            const reloads = testSupport.reloadCount
            mouseClick(rowSwitch(setting, "needsUseICloudSync"))
            verify(!testSupport.storedSetting("shouldUseICloudSync"))
            compare(testSupport.reloadCount, reloads + 1)
            mouseClick(rowSwitch(setting, "needsUseICloudSync"))
            compare(testSupport.reloadCount, reloads + 2)
            verify(testSupport.storedSetting("shouldUseICloudSync"))
        }

        function test_theBriefSwitchShowsTheTimeAndSchedulesTheBriefs() {
            const setting = createSetting()
            const box = findChild(setting, "briefTimeBox")
            compare(box.parent.height, 0)
            compare(testSupport.pendingBriefCount(), 0)

            mouseClick(rowSwitch(setting, "needsBriefAlarm"))
            verify(testSupport.storedSetting("shouldBriefAlarm"))
            tryCompare(box.parent, "height", box.height)
            compare(findChild(setting, "briefTime").text, setting.briefSchedule.briefTimeText)
            compare(testSupport.pendingBriefCount(), 30)

            mouseClick(rowSwitch(setting, "needsBriefAlarm"))
            tryCompare(box.parent, "height", 0)
            compare(testSupport.pendingBriefCount(), 0)
        }

        function test_openingWithTheBriefOnRenewsTheBriefs() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            createSetting()
            // Scheduled as the store is read: a loaded machine takes its time.
            tryVerify(() => testSupport.pendingBriefCount() === 30, 60000)
            testSupport.storeSetting("shouldBriefAlarm", false)
            createSetting()
            tryVerify(() => testSupport.pendingBriefCount() === 0)
        }

        function test_aTimeChosenOnTheWheelRetimesTheBriefs() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            testSupport.storeBriefTime(new Date(2000, 0, 1, 9, 0))
            const setting = createSetting()
            tryVerify(() => briefsAllAt("09:00"))
            const shown = findChild(setting, "briefTime").text

            const popup = openBriefPopup(setting)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            mouseClick(findChild(popup, "completeButton"))
            verify(!findChild(setting, "briefPopupPresentation").isShowing)
            const stored = testSupport.storedBriefTime()
            compare(stored.getHours(), 9)
            compare(stored.getMinutes(), 5)
            verify(findChild(setting, "briefTime").text !== shown)
            tryVerify(() => briefsAllAt("09:05"))
        }

        function test_aPopupClosedWithoutCompleteChangesNothing_data() {
            return [{ tag: "cancel" }, { tag: "backdrop" }]
        }
        function test_aPopupClosedWithoutCompleteChangesNothing(data) {
            testSupport.storeSetting("shouldBriefAlarm", true)
            testSupport.storeBriefTime(new Date(2000, 0, 1, 9, 0))
            const setting = createSetting()
            tryVerify(() => briefsAllAt("09:00"))
            const shown = findChild(setting, "briefTime").text

            const popup = openBriefPopup(setting)
            driver.turn(findChild(popup, "minuteColumn"), 1)
            if (data.tag === "cancel")
                mouseClick(findChild(popup, "cancelButton"))
            else
                mouseClick(setting, setting.width / 2, setting.height - 10)
            verify(!findChild(setting, "briefPopupPresentation").isShowing)
            compare(testSupport.storedBriefTime().getMinutes(), 0)
            compare(findChild(setting, "briefTime").text, shown)
            verify(briefsAllAt("09:00"))
        }

        // Wholly inside the window it is drawn in.
        function isInWindow(item) {
            const window = item.Window.window
            const topLeft = item.mapToItem(null, 0, 0)
            return topLeft.x >= 0 && topLeft.y >= 0 && topLeft.x + item.width <= window.width
                && topLeft.y + item.height <= window.height
        }

        function test_aBackupLandsWhereTheUserSavesIt() {
            testSupport.saveSomeday("saved a moment before")
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            const name = dialogItem(page, "fileNameTextField")
            compare(name.text, "Zorim_backup")
            compare(dialogItem(page, "dialogTitleBarLabel").text, Localization.localized("backup_save_title"))
            const save = dialogButton(page, Localization.localized("backup_save_button"))
            verify(isInWindow(name))
            verify(isInWindow(save))
            mouseClick(save)
            tryVerify(() => !saveWindow(page).visible)

            const saved = folder + "/Zorim_backup.zip"
            tryVerify(() => testSupport.readBackup(saved, "saved a moment before") === "Zorim.sqlite | ok | 1")
        }

        // Qt's drawn dialog empties the name on entering a folder: the name chosen stays, the
        // one it opened with or one typed, and Save saves under it there, whether the folder was
        // entered by a double click or by Return.
        function test_theNameStaysOnEnteringAFolder_data() {
            return [
                { tag: "double click", by: "mouse", typed: "" },
                { tag: "Return", by: "keys", typed: "" },
                { tag: "typed, double click", by: "mouse", typed: "mine" },
                { tag: "typed, Return", by: "keys", typed: "mine" },
            ]
        }
        function test_theNameStaysOnEnteringAFolder(data) {
            const folder = testSupport.emptyFolder()
            verify(testSupport.makeFolder(folder + "/inner"))
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            const list = dialogItem(page, "fileDialogListView")
            tryCompare(list.model, "status", FolderListModel.Ready)
            const name = data.typed.length > 0 ? data.typed : "Zorim_backup"
            if (data.typed.length > 0) {
                const field = dialogItem(page, "fileNameTextField")
                mouseClick(field)
                field.selectAll()
                for (const letter of data.typed)
                    keyClick(letter)
                compare(field.text, data.typed)
            }
            // The list's one entry.
            let inner = null
            tryVerify(() => (inner = list.itemAtIndex(0)) !== null && inner.width > 0)
            compare(String(inner.file), folder + "/inner")
            if (data.by === "mouse") {
                mouseDoubleClickSequence(inner)
            } else {
                inner.forceActiveFocus()
                keyClick(Qt.Key_Return)
            }
            tryVerify(() => String(list.model.folder).endsWith("/inner"))
            tryCompare(dialogItem(page, "fileNameTextField"), "text", name)
            const save = dialogButton(page, Localization.localized("backup_save_button"))
            tryVerify(() => save.enabled)
            mouseClick(save)
            tryVerify(() => testSupport.fileExists(folder + "/inner/" + name + ".zip"))
        }

        // Qt's drawn dialog reads its up button and its name field by name, and Tab from a
        // file of its list goes on to the name, Shift+Tab back.
        function test_theSaveDialogsControlsHaveNamesAndTabStops() {
            const folder = testSupport.emptyFolder()
            verify(testSupport.makeFolder(folder + "/inner"))
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            const list = dialogItem(page, "fileDialogListView")
            tryCompare(list.model, "status", FolderListModel.Ready)
            let entry = null
            tryVerify(() => (entry = list.itemAtIndex(0)) !== null && entry.width > 0)
            const name = dialogItem(page, "fileNameTextField")
            compare(name.Accessible.name, Localization.localized("save_dialog_file_name"))
            const up = dialogItemWhere(page, item => item.autoRepeat !== undefined
                                       && String(item.icon.source).endsWith("/up-icon-round.png"))
            compare(up.Accessible.name, Localization.localized("save_dialog_up"))

            entry.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(name.activeFocus)
            keyClick(Qt.Key_Backtab, Qt.ShiftModifier)
            verify(list.activeFocus)
            mouseClick(dialogButton(page, "Cancel"))
        }

        // Space on the backup button asks where to save, as a tap does.
        function test_theKeysAskWhereToSave() {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            findChild(page, "backupAction").forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(dialogItem(page, "fileNameTextField").text, "Zorim_backup")
            verify(saveWindow(page).visible)
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            tryVerify(() => testSupport.fileExists(folder + "/Zorim_backup.zip"))
        }

        // The save dialog opens with the keys in its name, the name selected; Return there
        // saves, Return on a button presses it, and the keys go back to the backup button.
        function test_theSaveDialogStartsInTheNameAndReturnAnswers_data() {
            return [
                { tag: "in the name", stop: "", saved: true },
                { tag: "on Save", stop: "save", saved: true },
                { tag: "on Cancel", stop: "Cancel", saved: false },
            ]
        }
        function test_theSaveDialogStartsInTheNameAndReturnAnswers(data) {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            const action = findChild(page, "backupAction")
            action.forceActiveFocus()
            keyClick(Qt.Key_Space)
            const field = dialogItem(page, "fileNameTextField")
            tryVerify(() => field.activeFocus)
            tryCompare(field, "text", "Zorim_backup")
            tryCompare(field, "selectedText", field.text)
            if (data.stop.length > 0) {
                const text = data.stop === "save" ? Localization.localized("backup_save_button") : data.stop
                const button = dialogButton(page, text)
                for (let i = 0; i < 8 && !button.activeFocus; ++i)
                    keyClick(Qt.Key_Tab)
                verify(button.activeFocus)
            }
            keyClick(Qt.Key_Return)
            tryVerify(() => !saveWindow(page).visible)
            if (data.saved)
                tryVerify(() => testSupport.fileExists(folder + "/Zorim_backup.zip"))
            tryCompare(page.viewModel, "isBackingUp", false)
            compare(testSupport.fileExists(folder + "/Zorim_backup.zip"), data.saved)
            tryVerify(() => action.activeFocus)
        }

        // The store is copied for the archive once a place is chosen, not while the dialog
        // waits, and not at all when it is cancelled.
        function test_theStoreIsCopiedOnlyOnceAPlaceIsChosen() {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            const before = testSupport.temporaryFiles()
            mouseClick(findChild(page, "backupButton"))
            const cancel = dialogButton(page, "Cancel")
            compare(page.viewModel.isBackingUp, false)
            compare(testSupport.temporaryFiles(), before)
            mouseClick(cancel)
            tryVerify(() => !saveWindow(page).visible)
            compare(testSupport.temporaryFiles(), before)

            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            tryVerify(() => testSupport.fileExists(folder + "/Zorim_backup.zip"))
            tryCompare(page.viewModel, "isBackingUp", false)
            compare(testSupport.temporaryFiles(), before)
        }

        // A full path typed as the name, saved with Return, is where the backup goes, whatever
        // folder is shown.
        function test_aTypedFullPathIsWhereTheBackupGoes() {
            const shown = testSupport.emptyFolder()
            const target = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), shown)
            const outcome = findChild(page, "backupOutcome")
            mouseClick(findChild(page, "backupButton"))
            selectedNameField(page)
            const typed = decodeURIComponent(String(target).replace("file://", "")) + "/typed.zip"
            for (const character of typed)
                keyClick(character)
            keyClick(Qt.Key_Return)
            tryVerify(() => outcome.visible)
            compare(outcome.text, Localization.localizedFormat("backup_save_done", [typed]))
            verify(testSupport.fileExists("file://" + typed))
        }

        function test_theBackupSaysWhereItWent() {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            const outcome = findChild(page, "backupOutcome")
            verify(!outcome.visible)
            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            const saved = folder + "/Zorim_backup.zip"
            tryVerify(() => outcome.visible)
            compare(outcome.text, Localization.localizedFormat("backup_save_done",
                                                               [decodeURIComponent(saved.replace("file://", ""))]))
            verify(testSupport.fileExists(saved))
        }

        // Where each backup went is an alert, which a screen reader announces as it shows, in
        // the words the page shows.
        function test_theBackupsOutcomeIsAnnounced() {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            const outcome = findChild(page, "backupOutcome")
            const said = Localization.localizedFormat("backup_save_done",
                [decodeURIComponent(String(folder).replace("file://", "")) + "/Zorim_backup.zip"])
            // The second time over the first backup, saying the same again.
            for (let i = 0; i < 2; ++i) {
                mouseClick(findChild(page, "backupButton"))
                mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
                if (i > 0)
                    mouseClick(findChild(replaceQuestion(page), "confirmButton"))
                tryVerify(() => outcome.visible && !page.viewModel.isBackingUp)
                compare(outcome.text, said)
                compare(testSupport.readerAlerts(page), [said])
            }
        }

        // A name typed in the dialog, saved with Return, names the file.
        function test_aTypedNameNamesTheBackup_data() {
            return [
                { tag: "a plain name", typed: "mine.zip", saved: "mine.zip" },
                { tag: "a name with a space and a percent", typed: "my 100% backup.zip", saved: "my 100% backup.zip" },
            ]
        }
        function test_aTypedNameNamesTheBackup(data) {
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            const outcome = findChild(page, "backupOutcome")
            mouseClick(findChild(page, "backupButton"))
            selectedNameField(page)
            for (const character of data.typed)
                keyClick(character === " " ? Qt.Key_Space : character)
            keyClick(Qt.Key_Return)
            tryVerify(() => outcome.visible)
            const saved = decodeURIComponent(String(folder).replace("file://", "")) + "/" + data.saved
            compare(outcome.text, Localization.localizedFormat("backup_save_done", [saved]))
            verify(testSupport.fileExists("file://" + saved))
        }

        function test_aBackupNotSavedSaysWhy() {
            const folder = testSupport.emptyFolder()
            if (!testSupport.makeReadOnly(folder))
                skip("this file system lets the superuser write into a read-only folder")
            const page = openBackupPage(createSetting(), folder)
            const outcome = findChild(page, "backupOutcome")
            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            tryVerify(() => outcome.visible)
            compare(outcome.text, Localization.localizedFormat("backup_save_failed",
                                                               [Localization.localized("failure_reason_no_permission")]))
            verify(!testSupport.fileExists(folder + "/Zorim_backup.zip"))
            // The page under the dialog shows it: the dialog has closed.
            verify(!saveWindow(page).visible)
        }

        function test_aDoubleTapMakesOneBackup() {
            testSupport.saveSomeday("saved once")
            const folder = testSupport.emptyFolder()
            const page = openBackupPage(createSetting(), folder)
            mouseDoubleClickSequence(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            tryVerify(() => testSupport.readBackup(folder + "/Zorim_backup.zip", "saved once") === "Zorim.sqlite | ok | 1")
            tryCompare(page.viewModel, "isBackingUp", false)
            // A second backup would open the dialog again, or ask to replace the first archive.
            wait(300)
            verify(!saveWindow(page).visible)
            verify(!findChild(page, "replaceQuestion").visible)
        }

        // Return alone keeps the file: replacing it is the button the keys must be taken to.
        function test_aFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo_data() {
            return [
                { tag: "answered by taps", answer: "tap" },
                { tag: "answered by Escape", answer: Qt.Key_Escape },
                { tag: "answered by Return", answer: Qt.Key_Return },
            ]
        }
        function test_aFileThatIsThereIsReplacedOnlyWhenTheUserSaysSo(data) {
            // Each row saves a to-do of its own in the one store.
            const newer = "the newer one, " + data.tag
            testSupport.saveSomeday(newer)
            const folder = testSupport.emptyFolder()
            const saved = folder + "/Zorim_backup.zip"
            testSupport.writeFile(saved, "an earlier backup")
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            let question = replaceQuestion(page)
            compare(findChild(question, "description").text,
                    Localization.localized("backup_replace_question").replace("%@", "Zorim_backup.zip"))
            if (data.answer === "tap")
                mouseClick(findChild(question, "cancelButton"))
            else
                keyClick(data.answer)
            tryVerify(() => !findChild(page, "replaceQuestion").visible)
            compare(testSupport.fileText(saved), "an earlier backup")

            // Back in the dialog, the same name once more.
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            question = replaceQuestion(page)
            if (data.answer === "tap") {
                mouseClick(findChild(question, "confirmButton"))
            } else {
                keyClick(Qt.Key_Tab)
                verify(findChild(question, "confirmButton").activeFocus)
                keyClick(Qt.Key_Return)
            }
            tryVerify(() => testSupport.readBackup(saved, newer) === "Zorim.sqlite | ok | 1")
        }

        // In the look of the app's popups, as wide as they are, its words whole.
        function test_theReplaceQuestionIsOneOfTheAppsPopups() {
            const folder = testSupport.emptyFolder()
            testSupport.writeFile(folder + "/Zorim_backup.zip", "an earlier backup")
            const page = openBackupPage(createSetting(), folder)
            mouseClick(findChild(page, "backupButton"))
            mouseClick(dialogButton(page, Localization.localized("backup_save_button")))
            const question = replaceQuestion(page)
            compare(question.width, Math.min(root.width, 375) - 2 * 27)
            verify(isInWindow(question))
            compare(findChild(question, "cancelButton").children[0].text, Localization.localized("backup_replace_no"))
            compare(findChild(question, "confirmButton").children[0].text, Localization.localized("backup_replace_yes"))
            compare(textFit.problems(question), [])
            mouseClick(findChild(question, "cancelButton"))
        }

        // Where the desktop offers no save dialog, Qt Quick draws its own at its own size: in a
        // window of that size, over the app's, in the app's language.
        function test_theSaveDialogFitsItsWindowInTheAppsLanguage_data() {
            return [
                { tag: "English", language: "en", cancel: "Cancel", fileName: "File name" },
                { tag: "Korean", language: "ko", cancel: "취소", fileName: "파일 이름" },
            ]
        }
        function test_theSaveDialogFitsItsWindowInTheAppsLanguage(data) {
            testSupport.preferLanguage(data.language)
            const page = openBackupPage(createSetting(), testSupport.emptyFolder())
            const window = saveWindow(page)
            verify(!window.visible)
            mouseClick(findChild(page, "backupButton"))
            const name = dialogItem(page, "fileNameTextField")
            verify(window.visible)
            compare(window.transientParent, root.Window.window)
            compare(root.Window.window.width, root.width)
            const overlay = window.contentItem.Overlay.overlay
            compare(textFit.problems(overlay), [])
            const cancel = dialogButton(page, data.cancel)
            for (const item of [name, cancel, dialogButton(page, Localization.localized("backup_save_button"))])
                verify(isInWindow(item), item.text)
            verify(findChild(overlay, "dialogTitleBarLabel") !== null)
            compare(dialogLabel(overlay, data.fileName).visible, true)
            mouseClick(cancel)
            tryVerify(() => !window.visible)
        }

        // A label of the save dialog, found by its words.
        function dialogLabel(item, text) {
            if (item.text === text && item.autoRepeat === undefined)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = dialogLabel(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        // The words Qt's own buttons take come from Qt's translations.
        function test_qtsButtonsSpeakTheAppsLanguage_data() {
            return [
                { tag: "English", language: "en", cancel: "Cancel", save: "Save" },
                { tag: "Korean", language: "ko", cancel: "취소", save: "저장" },
            ]
        }
        function test_qtsButtonsSpeakTheAppsLanguage(data) {
            testSupport.preferLanguage(data.language)
            const box = createTemporaryObject(buttonBoxComponent, root)
            compare(box.standardButton(DialogButtonBox.Cancel).text, data.cancel)
            compare(box.standardButton(DialogButtonBox.Save).text, data.save)
        }

        // The page answers the questions about this app, in the content language.
        function test_theFaqPageComesAndGoesWithItsBackButtonNearTheEdge_data() {
            return [
                { tag: "en", language: "en", firstQuestion: "Where are my to-dos kept?" },
                { tag: "ko", language: "ko", firstQuestion: "할 일은 어디에 저장되나요?" }
            ]
        }
        function test_theFaqPageComesAndGoesWithItsBackButtonNearTheEdge(data) {
            testSupport.preferLanguage(data.language)
            const setting = createSetting()
            const navigation = findChild(setting, "settingNavigation")
            mouseClick(findChild(setting, "faqButton"))
            verify(setting.viewModel.needsShowsFaq)
            tryCompare(navigation, "busy", false)
            compare(navigation.depth, 2)
            const page = findChild(navigation.currentItem, "faqView")
            const entries = []
            for (let i = 0; i < page.children.length; ++i) {
                if (page.children[i].objectName === "faqEntry")
                    entries.push(page.children[i])
            }
            compare(entries.length, 5)
            compare(findChild(entries[0], "question").text, data.firstQuestion)
            for (const entry of entries) {
                for (const name of ["question", "answer"]) {
                    const text = findChild(entry, name).text
                    verify(text.length > 0 && !text.startsWith("setting_faq_"), text)
                }
                // Inside the page's width, with a margin on both sides.
                const left = entry.mapToItem(setting, 0, 0).x
                verify(left > 0 && left + entry.width < setting.width)
            }
            const back = findChild(navigation.currentItem, "backButton")
            verify(back.mapToItem(setting, 0, 0).x < 20)
            // Within the swipe's edge area: the tap still reaches the button.
            mouseClick(back, 5, back.height / 2)
            tryCompare(navigation, "depth", 1)
            verify(!setting.viewModel.needsShowsFaq)

            // It can be asked for again.
            tryCompare(navigation, "busy", false)
            mouseClick(findChild(setting, "faqButton"))
            tryCompare(navigation, "depth", 2)
        }

        // Without a program for mail, or without the desktop's tools that find one, the
        // feedback button says so and puts the address to write to on the clipboard; the
        // notice closes with its button, Escape or Return. With a program, the mail goes.
        function test_theFeedbackButtonSaysWhenNoProgramTakesTheMail_data() {
            return [
                { tag: "mail program", hasMailProgram: true, hasDesktopTools: true, fails: false },
                { tag: "no mail program", hasMailProgram: false, hasDesktopTools: true, fails: true },
                { tag: "no xdg-utils", hasMailProgram: true, hasDesktopTools: false, fails: true }
            ]
        }
        function test_theFeedbackButtonSaysWhenNoProgramTakesTheMail(data) {
            testSupport.useDesktop(data.hasMailProgram, data.hasDesktopTools)
            testSupport.clearClipboard()
            testSupport.takeOpenedUrls()
            const setting = createSetting()
            const presentation = findChild(setting, "mailFailurePresentation")
            const feedback = findChild(setting, "qnaButton")
            mouseClick(feedback)
            if (!data.fails) {
                const opened = testSupport.takeOpenedUrls()
                compare(opened.length, 1)
                verify(opened[0].startsWith("mailto:" + setting.viewModel.supportAddress))
                verify(!presentation.isShowing)
                compare(testSupport.clipboardText(), "")
                return
            }
            compare(testSupport.takeOpenedUrls(), [])
            compare(testSupport.clipboardText(), setting.viewModel.supportAddress)
            for (const close of ["button", Qt.Key_Escape, Qt.Key_Return]) {
                if (close !== "button")
                    mouseClick(feedback)
                verify(presentation.isShowing)
                tryVerify(() => presentation.contentItem !== null && presentation.contentItem.parent.opacity === 1)
                const notice = presentation.contentItem
                compare(findChild(notice, "title").text, Localization.localized("setting_mail_unavailable_title"))
                verify(findChild(notice, "description").text.indexOf(setting.viewModel.supportAddress) >= 0)
                if (close === "button")
                    mouseClick(findChild(notice, "confirmButton"))
                else
                    keyClick(close)
                verify(!presentation.isShowing)
                tryVerify(() => presentation.contentItem === null)
            }
        }

        // The notice that no mail program took the mail keeps the keys and the reader inside
        // itself: Tab stays on its button, no key reaches the settings behind it, and the reader
        // finds none of them.
        function test_theMailNoticeKeepsTheKeysAndTheReader() {
            testSupport.useDesktop(false, true)
            testSupport.storeSetting("shouldStartWithMonday", true)
            const setting = createSetting()
            const presentation = findChild(setting, "mailFailurePresentation")
            setting.forceActiveFocus()
            tabs.reach("Feedback")
            keyClick(Qt.Key_Return)
            verify(presentation.isShowing)
            tryVerify(() => presentation.contentItem !== null && presentation.contentItem.parent.opacity === 1)
            const ok = Localization.localized("setting_mail_unavailable_button")
            compare(tabs.focusedName, ok)
            compare(tabs.walk(Qt.Key_Tab, 3), [ok, ok, ok])
            compare(tabs.walk(Qt.Key_Backtab, 2), [ok, ok])
            compare(testSupport.readerControls(setting), ["Button '" + ok + "'"])
            keyClick(Qt.Key_Space)
            verify(!presentation.isShowing)
            verify(testSupport.storedSetting("shouldStartWithMonday"))
        }

        // The do-not-show text lies on the banner's picture and reads on it.
        function test_theDoNotShowTextReadsOnTheBanner() {
            const banner = createTemporaryObject(bannerComponent, bannerStage.contentItem)
            tryVerify(() => banner.visible)
            const text = findChild(banner, "noSee")
            waitForRendering(banner)
            const picture = grabImage(bannerStage.contentItem)
            const beside = text.mapToItem(bannerStage.contentItem, -2, text.height / 2)
            const background = picture.pixel(Math.round(beside.x), Math.round(beside.y))
            const ratio = contrast.ratio(text.color, background)
            verify(ratio >= 4.5, text.color + " on " + background + ": " + ratio.toFixed(2))
        }

        // The focus mark on the do-not-show text shows on the banner's blue.
        function test_theDoNotShowFocusMarkShowsOnTheBanner() {
            const banner = createTemporaryObject(bannerComponent, bannerStage.contentItem)
            tryVerify(() => banner.visible)
            const action = findChild(banner, "noSeeAction")
            bannerStage.requestActivate()
            let picture
            try {
                action.forceActiveFocus()
                tryVerify(() => action.activeFocus)
                waitForRendering(banner)
                picture = grabImage(bannerStage.contentItem)
            } finally {
                // The keys go back to the test's own window.
                root.Window.window.requestActivate()
            }
            const mark = tabs.markOf(action)
            const ring = mark.mapToItem(bannerStage.contentItem, 1, mark.height / 2)
            const beside = mark.mapToItem(bannerStage.contentItem, -2, mark.height / 2)
            const ringColor = picture.pixel(Math.round(ring.x), Math.round(ring.y))
            const background = picture.pixel(Math.round(beside.x), Math.round(beside.y))
            const ratio = contrast.ratio(ringColor, background)
            verify(ratio >= 3, ringColor + " on " + background + ": " + ratio.toFixed(2))
        }

        function test_theDoNotShowTextHidesTheBannerForGood() {
            const setting = createSetting()
            const banner = findChild(setting, "banner")
            tryCompare(banner, "presence", 1)
            mouseClick(findChild(banner, "noSee"))
            verify(!testSupport.storedSetting("shouldShowBanner"))
            tryCompare(banner, "visible", false)

            const next = createSetting()
            verify(!findChild(next, "banner").visible)
        }

        // The other app has no page a desktop can open: a tap says so in a toast, and the
        // banner stays.
        function test_aTapOnTheBannerSaysItsPageCannotBeOpenedAndKeepsIt() {
            const setting = createSetting()
            const banner = findChild(setting, "banner")
            tryCompare(banner, "presence", 1)
            testSupport.takeOpenedUrls()
            presented.clear()
            mouseClick(banner, banner.width / 4, banner.height / 2)
            compare(testSupport.takeOpenedUrls(), [])
            compare(presented.count, 1)
            compare(presented.signalArguments[0][0].message, Localization.localized("setting_banner_unavailable"))
            verify(setting.viewModel.needsShowBanner)

            mouseClick(findChild(banner, "noSee"))
            compare(testSupport.takeOpenedUrls(), [])
            compare(presented.count, 1)
            verify(!setting.viewModel.needsShowBanner)
        }

        // Nobody listens: a tap does nothing, and the popup stays.
        function test_aReviewPopupWithoutAnswersStays() {
            const popup = createTemporaryObject(reviewPopup, root)
            waitForRendering(popup)
            mouseClick(findChild(popup, "cancelButton"))
            mouseClick(findChild(popup, "confirmButton"))
            verify(popup.visible)
        }

        // The keys start at the close button, as the home screen gives them to the screen,
        // and reach every header button, row and switch and the banner, in reading order.
        function test_tabReachesEveryRowAndSwitch_data() {
            const rows = ["Feedback", "Instagram", "FAQ", "Start the week on Monday", "Move completed to-dos down",
                          "Mark past days left undone", "Someday list on top", "Cloud sync",
                          "Badge: today's open to-dos", "Daily brief"]
            const banner = ["Don't show again", "Plan your money too", "Close"]
            return [
                { tag: "brief off", brief: false, stops: rows.concat(["Back up"], banner) },
                { tag: "brief on", brief: true, stops: rows.concat(["Brief time", "Back up"], banner) }
            ]
        }
        function test_tabReachesEveryRowAndSwitch(data) {
            testSupport.storeSetting("shouldBriefAlarm", data.brief)
            const setting = createSetting()
            tryCompare(findChild(setting, "banner"), "presence", 1)
            setting.forceActiveFocus()
            compare(tabs.focusedName, "Close")
            compare(tabs.walk(Qt.Key_Tab, data.stops.length), data.stops)
            const back = data.stops.slice(0, -1).reverse().concat(["Close"])
            compare(tabs.walk(Qt.Key_Backtab, data.stops.length), back)
        }

        // A row the keys reach scrolls into sight, clear of the banner, with its focus mark.
        function test_theReachedRowIsInSight() {
            testSupport.storeSetting("shouldBriefAlarm", true)
            const setting = createSetting()
            const list = findChild(setting, "settingList")
            const banner = findChild(setting, "banner")
            tryCompare(banner, "presence", 1)
            setting.forceActiveFocus()
            const row = findChild(setting, "backupRow")
            tryCompare(findChild(setting, "briefTimeBox").parent, "height", findChild(setting, "briefTimeBox").height)
            verify(row.mapToItem(setting, 0, 0).y + row.height > banner.mapToItem(setting, 0, 0).y, "the row starts under the banner")
            tabs.reach("Back up")
            tryVerify(() => row.mapToItem(setting, 0, 0).y + row.height <= banner.mapToItem(setting, 0, 0).y + 1)
            verify(row.mapToItem(setting, 0, 0).y >= list.mapToItem(setting, 0, 0).y)
            // Its focus mark too.
            const mark = tabs.markOf(tabs.focused())
            tryVerify(() => mark.mapToItem(setting, 0, mark.height).y <= banner.mapToItem(setting, 0, 0).y + 0.5)
        }

        function test_keysSwitchASetting_data() {
            return [{ tag: "space", key: Qt.Key_Space }, { tag: "return", key: Qt.Key_Return }]
        }
        function test_keysSwitchASetting(data) {
            testSupport.storeSetting("shouldStartWithMonday", true)
            const setting = createSetting()
            setting.forceActiveFocus()
            tabs.reach("Start the week on Monday")
            keyClick(data.key)
            verify(!rowSwitch(setting, "needsStartWithMonday").checked)
            verify(!testSupport.storedSetting("shouldStartWithMonday"))
            keyClick(data.key)
            verify(testSupport.storedSetting("shouldStartWithMonday"))
        }

        // A page opened with the keys starts them at its back button; Escape goes back to
        // where the keys were.
        function test_keysOpenThePagesAndEscapeGoesBack_data() {
            return [
                { tag: "faq", button: "FAQ", first: "Back", next: "Back" },
                { tag: "backup", button: "Back up", first: "Back", next: "Back up my to-dos" }
            ]
        }
        function test_keysOpenThePagesAndEscapeGoesBack(data) {
            const setting = createSetting()
            dismissed.target = setting
            dismissed.clear()
            const navigation = findChild(setting, "settingNavigation")
            setting.forceActiveFocus()
            tabs.reach(data.button)
            keyClick(Qt.Key_Return)
            tryCompare(navigation, "depth", 2)
            tryCompare(navigation, "busy", false)
            tryCompare(tabs, "focusedName", data.first)
            compare(tabs.walk(Qt.Key_Tab, 1), [data.next])
            keyClick(Qt.Key_Escape)
            tryCompare(navigation, "depth", 1)
            tryCompare(tabs, "focusedName", data.button)
            compare(dismissed.count, 0)
            keyClick(Qt.Key_Escape)
            compare(dismissed.count, 1)
        }

        function test_theCloseButtonAsksToBeDismissed() {
            const setting = createSetting()
            dismissed.target = setting
            dismissed.clear()
            mouseClick(findChild(setting, "closeButton"))
            compare(dismissed.count, 1)
        }
    }
}
